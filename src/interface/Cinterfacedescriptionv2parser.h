#pragma once

#include "interface/InterfaceStructure.h"

#include <QDomElement>

// Reader of version 2 interface descriptions (and of every version other than 1): version 1
// plus the monitoring list.
namespace Cinterfacedescriptionv2parser {

// Builds the structure from the root element of a parsed file. Never raises.
InterfaceStructure ReadInterfaceV2(const QDomElement& root);

} // namespace Cinterfacedescriptionv2parser
