/*
 * Turns one configured unit into CSV lines of the batch report, appends them, and checks
 * beforehand whether an existing report file can take them. Lines builds eleven unit fields once
 * and reuses them as the prefix of every line: first one line per failure, then one per register
 * row. Append hands these lines to LineAppender together with the header, which goes in only when
 * the file is empty. FileProblem compares a file's first line with the same header Append writes,
 * so a report started with this layout passes and any other file is refused.
 */
#include "records/BatchReport.h"

#include "communication/BatchRecord.h"
#include "communication/DevicePassword.h"
#include "records/WriteCheck.h"

#include <QCryptographicHash>
#include <QFile>

namespace BatchReport {

namespace {

using Cregisterslogiccontroller::NoValue;

// NoValue becomes an empty field rather than its number, so a value never read leaves its column
// blank.
QString Raw(Cregisterslogiccontroller::RawValue value) {
    return value == NoValue ? QString() : QString::number(value);
}

// 171 gives "0x00AB": four upper-case hex digits, zero-padded.
QString Hex(quint16 value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Built by the same CsvLine as the data lines, so FileProblem's comparison matches exactly what
// Append writes.
QByteArray HeaderLine() {
    return BatchRecord::CsvLine(Columns()).toUtf8();
}

} // namespace

QStringList Columns() {
    return {"time",     "port",          "file",     "file sha256", "model",  "identifier",
            "version",  "hardware",      "firmware", "address",     "serial", "register",
            "expected", "expected text", "read",     "read text",   "result"};
}

QString FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString FileProblem(const QString& path) {
    QString reason;
    if (!WriteCheck::CanAppend(path, &reason))
        return reason;
    QFile file(path);
    // A file that may be appended to but not read: its columns cannot be checked, the
    // lines still go in.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    if (file.size() == 0)
        return QString();
    const QByteArray first = file.readLine().trimmed(); // a spreadsheet may have saved CR LF
    if (first != HeaderLine().trimmed())
        return QStringLiteral("it has other columns than a report of this version (%1); give "
                              "a new file")
            .arg(Columns().join(QLatin1Char(',')));
    return QString();
}

QByteArray Lines(const Unit& unit) {
    const DeviceIdentification& id = unit.identification;
    // A zero device identifier means the unit was not identified; its four identification columns
    // are then left empty.
    const bool identified = id.GetDeviceIdentifier() != 0;
    const QStringList fields = {unit.time.toUTC().toString(Qt::ISODate),
                                unit.port,
                                unit.file,
                                unit.fileSha256,
                                unit.model,
                                identified ? Hex(id.GetDeviceIdentifier()) : QString(),
                                identified ? QString::number(id.GetVersion()) : QString(),
                                identified ? QString::number(id.GetHardwareVersion()) : QString(),
                                identified ? Hex(id.GetFirmwareVersion()) : QString(),
                                QString::number(unit.address),
                                unit.serial};
    QString text;
    // Each failure line puts five empty fields under register through read text and the failure as
    // the result, so it has the same seventeen columns as a register line.
    for (const QString& failure : unit.failures)
        text += BatchRecord::CsvLine(
            fields + QStringList{QString(), QString(), QString(), QString(), QString(), failure});
    for (const Row& row : unit.rows) {
        // Whatever a caller passed, the password never reaches the file.
        const bool secret = DevicePassword::IsPasswordRegister(row.identifier);
        text += BatchRecord::CsvLine(
            fields + QStringList{row.identifier, secret ? QString() : Raw(row.expected),
                                 secret ? QString() : row.expectedText,
                                 secret ? QString() : Raw(row.read),
                                 secret ? QString() : row.readText, row.result});
    }
    return text.toUtf8();
}

LineAppender::Result Append(const QString& path, const Unit& unit) {
    return LineAppender::Append(path, Lines(unit), HeaderLine());
}

} // namespace BatchReport
