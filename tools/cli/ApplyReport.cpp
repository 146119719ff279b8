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

QString Header() {
    return CsvLine({"device", "address", "product", "identifier", "version", "hardware", "firmware",
                    "serial", "register", "expected", "expected text", "read", "read text",
                    "result", "time", "port", "file"});
}

// Local time with its offset from UTC, so that reports from several benches sort together.
QString Time(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

struct Old {
    QByteArray data;
    QString problem;
};

// The lines of an earlier report at path (none when there is no file), or why this batch's
// lines cannot be added to it.
Old OldReport(const QString& path) {
    const FileStorage::ReadOutcome old = FileStorage::ReadRegularFile(path);
    if (!old.ok)
        return {QByteArray(), old.missing ? QString() : old.error};
    // A spreadsheet may have saved it with CR LF.
    const QByteArray firstLine = old.data.left(old.data.indexOf('\n')).trimmed();
    if (!old.data.isEmpty() && firstLine != Header().toUtf8().chopped(1))
        return {QByteArray(), QStringLiteral("has other columns than a report of this version; "
                                             "give a new file")};
    return {old.data, QString()};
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

QString ApplyReport::FirstProblem(int count) const {
    for (const Unit& unit : units_) {
        const QString device = QStringLiteral("device %1 of %2: ").arg(unit.number).arg(count);
        if (!unit.failures.isEmpty())
            return device + unit.failures.first();
        for (const Row& row : unit.rows)
            if (row.result == QLatin1String("mismatch") ||
                row.result == QLatin1String("not read") ||
                row.result == QLatin1String("not written"))
                return device + row.identifier + QStringLiteral(": ") + row.result;
    }
    return QString();
}

QString ApplyReport::FileProblem(const QString& path) {
    return OldReport(path).problem;
}

void ApplyReport::Add(const Unit& unit) {
    units_.push_back(unit);
    units_.back().finished = QDateTime::currentDateTime();
}

bool ApplyReport::AppendCsv(const QString& path, const Origin& origin, QString* error) const {
    // The old lines are read and written again with the new ones through the checked
    // replacement, so a full disk leaves the report as it was instead of cut short.
    const Old old = OldReport(path);
    if (!old.problem.isEmpty()) {
        if (error)
            *error = old.problem;
        return false;
    }
    QByteArray data = old.data;
    if (!data.isEmpty() && !data.endsWith('\n'))
        data += '\n';
    QString text = data.isEmpty() ? Header() : QString();
    for (const Unit& unit : units_) {
        const QStringList fields = UnitFields(unit);
        const QStringList where{Time(unit.finished), origin.port, origin.file};
        for (const QString& failure : unit.failures)
            text += CsvLine(
                fields +
                QStringList{QString(), QString(), QString(), QString(), QString(), failure} +
                where);
        for (const Row& row : unit.rows)
            text += CsvLine(fields +
                            QStringList{row.identifier, Raw(row.expected), row.expectedText,
                                        Raw(row.actual), row.actualText, row.result} +
                            where);
    }
    return FileStorage::ReplaceFile(path, data + text.toUtf8(), error);
}

QJsonArray ApplyReport::Json() const {
    QJsonArray devices;
    for (const Unit& unit : units_) {
        QJsonArray rows;
        for (const Row& row : unit.rows) {
            QJsonObject object{{"identifier", row.identifier},
                               {"expectedText", row.expectedText},
                               {"actualText", row.actualText},
                               {"result", row.result}};
            object.insert("expected",
                          row.expected == NoValue ? QJsonValue() : QJsonValue(row.expected));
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
        out << "  " << row.identifier << ": " << row.result;
        // No expected value: the password register's, which is never shown.
        if (row.expected != NoValue)
            out << ", expected \"" << row.expectedText << "\" (" << row.expected << ")";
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
