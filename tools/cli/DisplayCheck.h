#pragma once

#include "description/Device.h"

#include <QJsonObject>
#include <QString>
#include <vector>

// What brevlo-cli check finds when it shows every register of every description as a page
// would: with the value 0 in every physical register, the access conditions and the display
// text of each register are evaluated with the register logic, and every failure (a formula
// that does not parse, an arithmetic fault, a BCD value that cannot be shown) is reported.
namespace DisplayCheck {

struct Failure {
    QString file;
    QString identifier; // empty when every evaluation on the device fails
    QString text;
};

struct Report {
    std::vector<Failure> failures;
};

// The devices as loaded from the folder, in the loader's order. Makes each the current device
// in turn; the current device and the value store are left empty afterwards.
Report Check(const QString& folder, const std::vector<Device>& devices);

QString ReportText(const Report& report);
// Adds "displayFailures" to a JSON object.
void AddToJson(const Report& report, QJsonObject& object);

} // namespace DisplayCheck
