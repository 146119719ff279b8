#pragma once

#include "description/Device.h"

#include <QJsonObject>
#include <QString>
#include <vector>

// What brevlo-cli check adds to the loaded device descriptions: which device description pairs
// with which interface description, and what the program would silently ignore.
namespace CatalogueCheck {

struct Pairing {
    QString deviceFile;
    QString interfaceFile;
};

struct Warning {
    QString file;
    QString text;
};

struct Report {
    std::vector<Pairing> pairings;
    std::vector<Warning> warnings;
};

// Loads the interface descriptions of the folder (raises DescriptionError as the program's
// loader does) and checks them against the device descriptions loaded from the same folder,
// which come in the loader's order.
Report Check(const QString& folder, const std::vector<Device>& devices);

QString ReportText(const Report& report);
// Adds "pairings" and "warnings" to a JSON object.
void AddToJson(const Report& report, QJsonObject& object);

} // namespace CatalogueCheck
