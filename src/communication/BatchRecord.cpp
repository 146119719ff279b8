/*
 * Turns one configured unit into lines of its batch record file and appends them. CsvField quotes
 * a field only when it holds a comma, a quote or a line break, and CsvLine joins such fields with
 * commas and ends the line with a newline. PathFor places the record beside the configuration
 * file. Append copies the unit into a BatchReport::Unit, one row per check, and leaves the header
 * and the checked write to BatchReport::Append.
 */
#include "communication/BatchRecord.h"

#include "records/BatchReport.h"

#include <QDir>
#include <QFileInfo>

namespace BatchRecord {

QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before wrapping, so a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString PathFor(const QString& configurationFile) {
    const QFileInfo file(configurationFile);
    // completeBaseName drops only the last suffix, so "a.b.cfg" records into "a.b.record.csv" in
    // the same folder.
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".record.csv"));
}

LineAppender::Result Append(const QString& path, const Unit& unit) {
    BatchReport::Unit lines;
    lines.time = unit.time;
    lines.port = unit.port;
    lines.file = unit.file;
    lines.fileSha256 = unit.fileSha256;
    lines.model = unit.model;
    lines.identification = unit.identification;
    lines.address = unit.address;
    lines.serial = unit.serial;
    if (!unit.failure.isEmpty())
        lines.failures << unit.failure;
    for (size_t i = 0; i < unit.checks.size(); ++i) {
        const ReadBackVerification::Check& check = unit.checks[i];
        // value(at) gives an empty text past the end, so text lists shorter than the checks leave
        // empty cells.
        const int at = static_cast<int>(i);
        // The register that is never read back is the password's: none of its values go in.
        const bool password = check.outcome == ReadBackVerification::Outcome::NotReadBack;
        lines.rows.push_back({check.identifier,
                              password ? Cregisterslogiccontroller::NoValue : check.expected,
                              password ? QString() : unit.expectedTexts.value(at),
                              password ? Cregisterslogiccontroller::NoValue : check.actual,
                              password ? QString() : unit.readTexts.value(at),
                              ReadBackVerification::OutcomeText(check.outcome)});
    }
    return BatchReport::Append(path, lines);
}

} // namespace BatchRecord
