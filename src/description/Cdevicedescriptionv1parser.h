#pragma once

#include "description/Device.h"

#include <QDomElement>

// Reader of device description files of format version 1.
namespace Cdevicedescriptionv1parser {

Device ReadDevice(const QDomElement& root);

} // namespace Cdevicedescriptionv1parser
