/*
 * Appends one CSV line per register write to a file named in default.ini, keeping a little
 * process-wide state. Path is worked out again on each Record and CheckWritable call, and Line
 * formats an entry that Record hands to LineAppender along with Header. The first failed append is
 * stored until TakeFailure turns it into a message and clears it. SetSerialRegister only stores an
 * identifier for callers to read back.
 */
#include "records/AuditTrail.h"

#include "BrevloVersion.h"
#include "communication/BatchRecord.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "records/LineAppender.h"
#include "records/Operator.h"
#include "records/WriteCheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Holds the pending append failure (path and system reason) and the serial register identifier.
// ResetForTests clears all three.
struct State {
    QString failedPath;
    QString failure;
    QString serialRegister;
};

State state;

QString Message(StringsList::String id, const QString& path, const QString& reason) {
    return TextPlaces::Fill(
        Ctranslationcontroller::GetString(id),
        {{QStringLiteral("[PARAM]"), path}, {QStringLiteral("[VALUE]"), reason}});
}

} // namespace

namespace AuditTrail {

// default.ini is read on every call, so a changed AUDIT= takes effect on the next line. A relative
// name is resolved from default.ini's folder and then cleaned.
QString Path() {
    const QString settingsPath = ApplicationFolder::Sub(QStringLiteral("default.ini"));
    const IniFile settings(settingsPath);
    const QString named =
        settings.ReadText(QStringLiteral("INTERFACE"), QStringLiteral("AUDIT")).trimmed();
    const QDir folder = QFileInfo(settingsPath).absoluteDir();
    return named.isEmpty() ? folder.filePath(QStringLiteral("audit.csv"))
                           : QDir::cleanPath(folder.absoluteFilePath(named));
}

QByteArray Header() {
    return BatchRecord::CsvLine(
               {QStringLiteral("time (UTC)"), QStringLiteral("operator"),
                QStringLiteral("program version"), QStringLiteral("port"),
                QStringLiteral("slave address"), QStringLiteral("model"), QStringLiteral("serial"),
                QStringLiteral("register"), QStringLiteral("old text"), QStringLiteral("old raw"),
                QStringLiteral("new text"), QStringLiteral("new raw"), QStringLiteral("result")})
        .toUtf8();
}

// NotVerified breaks to the final return, so every Outcome value gets a text.
QString OutcomeText(Outcome result, int exceptionCode) {
    switch (result) {
    case Outcome::Done:
        return QStringLiteral("done");
    case Outcome::Refused:
        return QStringLiteral("refused with exception %1").arg(exceptionCode);
    case Outcome::NoAnswer:
        return QStringLiteral("no answer");
    case Outcome::NotVerified:
        break;
    }
    return QStringLiteral("not verified");
}

QString Line(const Entry& entry, const QString& operatorName) {
    // The time is turned to UTC and written in ISO form with milliseconds.
    QStringList fields{entry.time.toUTC().toString(Qt::ISODateWithMs),
                       operatorName,
                       QStringLiteral(BREVLO_VERSION),
                       entry.port,
                       QString::number(entry.slave),
                       entry.model,
                       entry.serial,
                       entry.identifier,
                       entry.oldText,
                       entry.oldRaw,
                       entry.newText,
                       entry.newRaw,
                       OutcomeText(entry.outcome, entry.exceptionCode)};
    // A quoted line break is valid CSV, but each line of the trail is to be one record for the
    // tools that read it line by line (grep, tail) and for the check that every line is whole.
    for (QString& field : fields)
        field.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
    QString line = BatchRecord::CsvLine(fields);
    // chop(1) drops the final character of CsvLine's result, so the line has no terminator; Record
    // appends the '\n' itself.
    line.chop(1);
    return line;
}

bool Record(const Entry& entry) {
    const QString path = Path();
    const LineAppender::Result outcome =
        LineAppender::Append(path, Line(entry, Operator::Name()).toUtf8() + '\n', Header());
    if (outcome.ok)
        return true;
    // The first reason is the one to mend; later lines fail for the same.
    if (state.failure.isEmpty()) {
        state.failedPath = path;
        state.failure = outcome.error;
    }
    return false;
}

QString TakeFailure() {
    if (state.failure.isEmpty())
        return QString();
    QString message = Message(TextId::AuditNotRecorded, state.failedPath, state.failure);
    // Clearing the failure here means each one is reported once and the next failure can be
    // recorded.
    state.failure.clear();
    state.failedPath.clear();
    return message;
}

QString CheckWritable() {
    const QString path = Path();
    QString reason;
    // An empty result means the trail can take lines; otherwise the message names the path and
    // WriteCheck's reason.
    if (WriteCheck::CanAppend(path, &reason))
        return QString();
    return Message(TextId::AuditNotWritable, path, reason);
}

void SetSerialRegister(const QString& identifier) {
    state.serialRegister = identifier;
}

QString SerialRegister() {
    return state.serialRegister;
}

void ResetForTests() {
    state = State();
}

} // namespace AuditTrail

namespace {
// The bool only exists so that the registration runs during static initialisation.
const bool resetInstalled = ProcessState::AddResetForTests(&AuditTrail::ResetForTests);
} // namespace
