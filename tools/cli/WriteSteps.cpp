#include "WriteSteps.h"

#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/ResultCodeTexts.h"
#include "communication/ScreenReading.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "logic/WriteConfirmation.h"

#include <QJsonArray>
#include <exception>

namespace {

using namespace Cregisterslogiccontroller;
using Ctranslationcontroller::GetString;

// The display text of a value that was written: the after-write rules may have discarded the
// stored value since.
QString TextOf(const QString& identifier, RawValue value) {
    const RawValue stored = GetCachedValue(identifier);
    SetCachedValue(identifier, value);
    QString text = Ctranslationcontroller::TranslateText(DisplayText(identifier));
    SetCachedValue(identifier, stored);
    return text;
}

// Where a failure of the write is printed.
struct Failures {
    const QString& command;
    const CliOptions::LineOptions& options;
    bool offline;

    [[nodiscard]] int Fail(const QString& text) const {
        return CliSession::Fail(command, options, text);
    }
    // A failed read or write: on a line it names the line; offline there is none.
    [[nodiscard]] int FailOnLine(const QString& text) const {
        return offline ? CliSession::Fail(command, options, text)
                       : CliSession::FailOnLine(command, options, text);
    }
};

// Reads the registers, then checks that each may be written now and that the device password
// fits. Returns 0, or the exit status after printing why.
int CheckBeforeWrite(const Failures& failures, const RegisterIdentifications& list) {
    const ScreenReading::Screen screen = ScreenReading::ReadScreen(list);
    if (screen.code != Ccommunicationcontroller::ResultCode::Success)
        return failures.FailOnLine(ResultCodeTexts::Explained(screen.code));
    for (const RegisterIdentification& item : list) {
        const QString& identifier = item.GetUniqueIdentifier();
        if (!IsDisplayable(identifier))
            return failures.Fail(
                QStringLiteral("%1 is not shown for this device now, so it is not written")
                    .arg(identifier));
        if (!IsWritable(identifier))
            return failures.Fail(
                QStringLiteral("%1: %2").arg(identifier, GetString(TextId::AccessReadOnly)));
    }
    const DevicePassword::Check password = ConfigurationWrite::DevicePasswordMatches();
    if (password == DevicePassword::Check::NotRead)
        return failures.Fail(
            ResultCodeTexts::Explained(Ccommunicationcontroller::ResultCode::RegisterNotRead));
    if (password != DevicePassword::Check::Matches)
        return failures.Fail(GetString(TextId::PasswordMismatch).section(QLatin1Char('.'), 0, 0) +
                             QStringLiteral(": give the device password with --password"));
    return 0;
}

// The texts taken as the page takes them and written, the description's confirmations asked on
// standard error and answered by --yes.
ConfigurationWrite::Result WriteConfirmed(const RegisterIdentifications& list,
                                          const WriteSteps::Assignments& assignments,
                                          bool confirmed) {
    RawValues values;
    for (int i = 0; i < assignments.identifiers.size(); ++i)
        values.push_back(
            ConfigurationWrite::EditedValue(assignments.identifiers[i], assignments.texts[i]));
    WriteConfirmation::Install([confirmed](const QString& message) {
        CliSession::Err() << message << (confirmed ? " (confirmed by --yes)" : "") << Qt::endl;
        return confirmed;
    });
    ConfigurationWrite::Result result = ConfigurationWrite::WriteChanges(list, values);
    WriteConfirmation::Uninstall();
    return result;
}

// 0 when the write went through, otherwise the exit status after printing why.
int WriteFailure(const Failures& failures, const ConfigurationWrite::Result& result,
                 const RegisterIdentifications& list, const QStringList& texts) {
    switch (result.outcome) {
    case ConfigurationWrite::Outcome::Invalid:
        return failures.Fail(ConfigurationWrite::InvalidMessage(result.validation, list, texts));
    case ConfigurationWrite::Outcome::Refused:
        return failures.Fail(
            QStringLiteral("nothing written: %1 asks for a confirmation; give --yes")
                .arg(result.refused));
    case ConfigurationWrite::Outcome::NotWritten:
        return failures.FailOnLine(ResultCodeTexts::Explained(result.code));
    case ConfigurationWrite::Outcome::Written:
        break;
    }
    return 0;
}

// What was written, for the JSON document and as lines of text.
struct WrittenTexts {
    QJsonArray json;
    QString lines;
};

WrittenTexts Describe(const ConfigurationWrite::Result& result) {
    WrittenTexts written;
    for (size_t i = 0; i < result.written.size(); ++i) {
        const QString& identifier = result.written[i].GetUniqueIdentifier();
        // What was written is printed, but never the password.
        if (DevicePassword::IsPasswordRegister(identifier)) {
            written.json.append(QJsonObject{{"identifier", identifier},
                                            {"value", QJsonValue()},
                                            {"text", DevicePassword::Masked()}});
            written.lines += identifier + QLatin1Char('\t') + DevicePassword::Masked() + '\n';
            continue;
        }
        const QString text = TextOf(identifier, result.writtenValues[i]);
        written.json.append(QJsonObject{
            {"identifier", identifier}, {"value", result.writtenValues[i]}, {"text", text}});
        written.lines += identifier + QLatin1Char('\t') + text + QLatin1Char('\n');
    }
    return written;
}

} // namespace

namespace WriteSteps {

std::optional<Assignments> Parse(const CommandLine& commandLine, const QStringList& arguments,
                                 int* status) {
    if (arguments.isEmpty()) {
        *status = commandLine.UsageError(QStringLiteral("give ID=TEXT ..."));
        return std::nullopt;
    }
    Assignments assignments;
    for (const QString& assignment : arguments) {
        const int equals = int(assignment.indexOf(QLatin1Char('=')));
        if (equals <= 0) {
            *status =
                commandLine.UsageError(QStringLiteral("\"%1\" is not ID=TEXT").arg(assignment));
            return std::nullopt;
        }
        assignments.identifiers << assignment.left(equals);
        assignments.texts << assignment.mid(equals + 1);
    }
    return assignments;
}

int Run(const QString& command, const CliOptions::LineOptions& options,
        const Assignments& assignments, bool confirmed, bool offline,
        const std::function<int(QJsonObject& document)>& finish) {
    const Failures failures{command, options, offline};
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    RegisterIdentifications list;
    if (const int status =
            DeviceConnection::NamedRegisters(command, options, assignments.identifiers, &list))
        return status;

    // The registers are shown before they are edited: their conditions need the values read.
    try {
        if (const int status = CheckBeforeWrite(failures, list))
            return status;
        const ConfigurationWrite::Result result = WriteConfirmed(list, assignments, confirmed);
        if (const int status = WriteFailure(failures, result, list, assignments.texts))
            return status;
        // The texts are made while the store still holds the values their rules need.
        const WrittenTexts written = Describe(result);
        QJsonObject document{{"ok", true}, {"device", DeviceReport::Json(device)}};
        if (finish)
            if (const int status = finish(document))
                return status;
        document.insert("written", written.json);
        if (options.json)
            CliSession::PrintJson(document);
        else
            CliSession::Out() << written.lines;
        CliSession::Out().flush();
        return 0;
    } catch (const std::exception& error) {
        WriteConfirmation::Uninstall();
        return CliSession::Fail(command, options, QString::fromUtf8(error.what()));
    }
}

} // namespace WriteSteps
