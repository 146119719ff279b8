/*
 * Gathers the outcome of each unit of an apply batch and renders it. Add stores a copy of a unit
 * and stamps its finish time. AppendUnit turns one unit into BatchReport lines for the report
 * file, Json renders every unit for JSON output, and Print writes one unit to the terminal. A unit
 * counts as failed when it has any failure text or a row whose result text is "mismatch", "not
 * read" or "not written". Succeeded and FirstProblem both apply that rule.
 */
#include "ApplyReport.h"

#include "DeviceReport.h"

#include "logic/Cregisterslogiccontroller.h"
#include "records/BatchReport.h"

#include <QJsonObject>

namespace {

using Cregisterslogiccontroller::NoValue;

} // namespace

bool ApplyReport::Unit::Succeeded() const {
    if (!failures.isEmpty())
        return false;
    // Results are compared as text, so any other text passes, "written, not read back" included.
    for (const Row& row : rows)
        if (row.result == QLatin1String("mismatch") || row.result == QLatin1String("not read") ||
            row.result == QLatin1String("not written"))
            return false;
    return true;
}

bool ApplyReport::Succeeded() const {
    // A report with no units succeeds.
    for (const Unit& unit : units_)
        if (!unit.Succeeded())
            return false;
    return true;
}

QString ApplyReport::OutcomeText(ReadBackVerification::Outcome outcome) {
    return ReadBackVerification::OutcomeText(outcome);
}

QString ApplyReport::FirstProblem(int count) const {
    for (const Unit& unit : units_) {
        // For example, unit 2 in a batch of 5 gets the prefix "device 2 of 5: ". A unit's failures
        // are reported before its rows, and the first failing unit wins.
        const QString device = QStringLiteral("device %1 of %2: ").arg(unit.number).arg(count);
        if (!unit.failures.isEmpty())
            return device + unit.failures.first();
        for (const Row& row : unit.rows)
            if (row.result == QLatin1String("mismatch") ||
                row.result == QLatin1String("not read") ||
                row.result == QLatin1String("not written"))
                return device + row.identifier + QStringLiteral(": ") + row.result;
    }
    // A null string when every unit passes; callers test it with isEmpty.
    return QString();
}

void ApplyReport::Add(const Unit& unit) {
    units_.push_back(unit);
    // The time is set in UTC on the stored copy, and it later becomes the time on the unit's
    // report lines.
    units_.back().finished = QDateTime::currentDateTimeUtc();
}

bool ApplyReport::AppendUnit(const QString& path, const Origin& origin, const Unit& unit,
                             QString* error) {
    BatchReport::Unit lines;
    lines.time = unit.finished;
    lines.port = origin.port;
    lines.file = origin.file;
    lines.fileSha256 = origin.fileSha256;
    lines.model = unit.model.GetAbout().GetProductName();
    lines.identification = unit.model.GetIdentification();
    lines.address = unit.address;
    lines.serial = unit.serial;
    lines.failures = unit.failures;
    for (const Row& row : unit.rows)
        lines.rows.push_back({row.identifier, row.expected, row.expectedText, row.actual,
                              row.actualText, row.result});
    const LineAppender::Result outcome = BatchReport::Append(path, lines);
    // The error is written only on failure, and only when a string was given.
    if (!outcome.ok && error)
        *error = outcome.error;
    return outcome.ok;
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
            // NoValue (the password's expected value, or the read value of a register that was not
            // read back) becomes JSON null rather than a number.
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
        // A zero device identifier marks a unit that was never identified, so there is no model to
        // describe. The serial likewise appears only when it was set, even if it was set to an
        // empty string.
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
        // Matching rows are only counted, so a clean unit prints just its header, the count and
        // OK.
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
    // A unit stopped before anything was written has no rows, so it gets no count line.
    if (!unit.rows.empty())
        out << "  " << matched << " of " << unit.rows.size() << " registers read back as written\n";
    out << "  " << (unit.Succeeded() ? "OK" : "FAILED") << Qt::endl;
}
