#pragma once

#include "description/Device.h"

#include <QDomElement>

// Reader of device description files of format version 5.
namespace Cdevicedescriptionv5parser {

Device ReadDevice(const QDomElement& root);
// Empties the version 5 register pool; the loader does so at the start of every load.
void ResetRegisterPool();

} // namespace Cdevicedescriptionv5parser
