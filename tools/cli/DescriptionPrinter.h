#pragma once

#include "description/Device.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <vector>

// How brevlo-cli shows a loaded description: readable text built from the model's own
// renderings (statements print their ToText()), and the same content as JSON.
namespace DescriptionPrinter {

// The kind of a polymorphic member by its dynamic type: "Expression", "IfConditional",
// "Statement" (plain), "none" (empty slot), "RequestUserConfirmation", ...
QString StatementKind(const StatementPtr& statement);

QString DeviceText(const Device& device);
QString RegisterText(const Register& entry);
QJsonObject DeviceJson(const Device& device);
QJsonObject RegisterJson(const Register& entry);

QString DevicesText(const std::vector<Device>& devices);
QJsonArray DevicesJson(const std::vector<Device>& devices);

} // namespace DescriptionPrinter
