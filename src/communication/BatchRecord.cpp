#include "communication/BatchRecord.h"

#include <QDir>
#include <QFileInfo>

namespace BatchRecord {

namespace {

QString Raw(qint64 value) {
    return value == Cregisterslogiccontroller::NoValue ? QString() : QString::number(value);
}

const QStringList Header = {"time",     "model",     "identifier", "version",  "hardware",
                            "firmware", "address",   "register",   "expected", "expected text",
                            "read",     "read text", "result"};

} // namespace

QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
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
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".record.csv"));
}

LineAppender::Outcome Append(const QString& path, const Unit& unit) {
    QString text;
    const DeviceIdentification& id = unit.identification;
    const QStringList device = {unit.time.toString(Qt::ISODate),
                                unit.model,
                                QString::number(id.GetDeviceIdentifier()),
                                QString::number(id.GetVersion()),
                                QString::number(id.GetHardwareVersion()),
                                QString::number(id.GetFirmwareVersion()),
                                QString::number(unit.address)};
    if (!unit.failure.isEmpty())
        text += CsvLine(device + QStringList{QString(), QString(), QString(), QString(), QString(),
                                             unit.failure});
    for (size_t i = 0; i < unit.checks.size(); ++i) {
        const ReadBackVerification::Check& check = unit.checks[i];
        const int at = static_cast<int>(i);
        const bool password = check.result == ReadBackVerification::Result::NotReadBack;
        text += CsvLine(device + QStringList{check.identifier,
                                             password ? QString() : Raw(check.expected),
                                             password ? QString() : unit.expectedTexts.value(at),
                                             password ? QString() : Raw(check.actual),
                                             password ? QString() : unit.readTexts.value(at),
                                             ReadBackVerification::ResultText(check.result)});
    }
    return LineAppender::Append(path, text.toUtf8(), CsvLine(Header).toUtf8());
}

} // namespace BatchRecord
