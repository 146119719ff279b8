#pragma once

#include "interface/InterfaceStructure.h"

#include <QDomElement>

// Reader of version 1 interface descriptions: no monitoring list.
namespace Cinterfacedescriptionv1parser {

// Builds the structure from the root element of a parsed file. Never raises.
InterfaceStructure ReadInterfaceV1(const QDomElement& root);

} // namespace Cinterfacedescriptionv1parser
