#pragma once

#include "description/Device.h"

#include <QJsonObject>
#include <QString>

// How the subcommands name an identified device model in their output.
namespace DeviceReport {

QString Hex(quint16 value);
// "identifier 0x0300, version 1, hardware 2, firmware 0x0105"
QString IdentificationText(const Device& device);
// Product and commercial name and the four identification numbers.
QJsonObject Json(const Device& device);

} // namespace DeviceReport
