#include "ApplyReport.h"

#include "DeviceReport.h"

#include "communication/BatchRecord.h"
#include "foundation/FileStorage.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QJsonObject>

namespace {

using Cregisterslogiccontroller::NoValue;

using BatchRecord::CsvLine;

QString Raw(qint64 value) {
    return value == NoValue ? QString() : QString::number(value);
}

QStringList UnitFields(const ApplyReport::Unit& unit) {
    const DeviceIdentification& id = unit.model.GetIdentification();
    const bool identified = id.GetDeviceIdentifier() != 0;
    return {QString::number(unit.number),
            QString::number(unit.address),
            unit.model.GetAbout().GetProductName(),
            identified ? DeviceReport::Hex(id.GetDeviceIdentifier()) : QString(),
            identified ? QString::number(id.GetVersion()) : QString(),
            identified ? QString::number(id.GetHardwareVersion()) : QString(),
            identified ? DeviceReport::Hex(id.GetFirmwareVersion()) : QString(),
            unit.serial};
}

} // namespace

bool ApplyReport::Unit::Succeeded() const {
    if (!failures.isEmpty())
        return false;
    for (const Row& row : rows)
        if (row.result == QLatin1String("mismatch") || row.result == QLatin1String("not read") ||
            row.result == QLatin1String("not written"))
            return false;
    return true;
}

bool ApplyReport::Succeeded() const {
    for (const Unit& unit : units_)
        if (!unit.Succeeded())
            return false;
    return true;
}

QString ApplyReport::ResultText(ReadBackVerification::Result result) {
    return ReadBackVerification::ResultText(result);
}

bool ApplyReport::WriteCsv(const QString& path, QString* error) const {
    QString text =
        CsvLine({"device", "address", "product", "identifier", "version", "hardware", "firmware",
                 "serial", "register", "expected", "expected text", "read", "read text", "result"});
    for (const Unit& unit : units_) {
        const QStringList fields = UnitFields(unit);
        for (const QString& failure : unit.failures)
            text += CsvLine(fields + QStringList{QString(), QString(), QString(), QString(),
                                                 QString(), failure});
        for (const Row& row : unit.rows)
            text +=
                CsvLine(fields + QStringList{row.identifier, Raw(row.expected), row.expectedText,
                                             Raw(row.actual), row.actualText, row.result});
    }
    return FileStorage::ReplaceFile(path, text.toUtf8(), error);
}

QJsonArray ApplyReport::Json() const {
    QJsonArray devices;
    for (const Unit& unit : units_) {
        QJsonArray rows;
        for (const Row& row : unit.rows) {
            QJsonObject object{{"identifier", row.identifier},
                               {"expected", row.expected},
                               {"expectedText", row.expectedText},
                               {"actualText", row.actualText},
                               {"result", row.result}};
            object.insert("actual", row.actual == NoValue ? QJsonValue() : QJsonValue(row.actual));
            rows.append(object);
        }
        QJsonObject device{{"device", unit.number},
                           {"address", unit.address},
                           {"ok", unit.Succeeded()},
                           {"failures", QJsonArray::fromStringList(unit.failures)},
                           {"registers", rows}};
        if (unit.model.GetIdentification().GetDeviceIdentifier() != 0)
            device.insert("model", DeviceReport::Json(unit.model));
        if (!unit.serial.isNull())
            device.insert("serial", unit.serial);
        devices.append(device);
    }
    return devices;
}

void ApplyReport::Print(QTextStream& out, const Unit& unit, int count) {
    out << "device " << unit.number << " of " << count << ", address " << unit.address;
    if (unit.model.GetIdentification().GetDeviceIdentifier() != 0)
        out << ": " << unit.model.GetAbout().GetProductName() << " ("
            << DeviceReport::IdentificationText(unit.model) << ")";
    if (!unit.serial.isNull())
        out << ", serial " << unit.serial;
    out << "\n";
    int matched = 0;
    for (const Row& row : unit.rows) {
        if (row.result == QLatin1String("match")) {
            ++matched;
            continue;
        }
        out << "  " << row.identifier << ": " << row.result << ", expected \"" << row.expectedText
            << "\" (" << Raw(row.expected) << ")";
        if (row.actual != NoValue)
            out << ", read \"" << row.actualText << "\" (" << row.actual << ")";
        out << "\n";
    }
    for (const QString& failure : unit.failures)
        out << "  " << failure << "\n";
    if (!unit.rows.empty())
        out << "  " << matched << " of " << unit.rows.size() << " registers read back as written\n";
    out << "  " << (unit.Succeeded() ? "OK" : "FAILED") << Qt::endl;
}
