// brevlo-cli save FILE: the configuration of the device on the line, saved to FILE as the
// window saves it when the configuration page is left.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Cconfigurationfilecontroller.h"
#include "communication/ResultCodeTexts.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <exception>

namespace {

namespace Files = Cconfigurationfilecontroller;
using Ctranslationcontroller::GetString;

const QString Command = QStringLiteral("save");

// Identifies the device first, and then reads and writes in one call; each outcome has its own
// exit path.
int Save(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    const CliOptions::LineOptions& options = commandLine.Line();
    if (arguments.size() != 1)
        return commandLine.UsageError(QStringLiteral("give one FILE"));
    // A nonzero status means the line or the identification failed and has already been reported,
    // so nothing is saved.
    if (const int status = DeviceConnection::OpenAndIdentify(Command, options))
        return status;
    // Starts out as NotWritten because it is assigned inside the try; if SaveConfiguration throws,
    // the function returns before this value is used.
    Files::SaveResult outcome{Files::SaveOutcome::NotWritten,
                              Ccommunicationcontroller::ResultCode::Success, QString(), QString()};
    try {
        outcome = Files::SaveConfiguration(arguments.first(), Files::AllRegisters());
    } catch (const std::exception& error) {
        // A rule of the description that cannot be evaluated (a virtual register that cannot
        // be composed): nothing is written.
        return CliSession::Fail(Command, options, QString::fromUtf8(error.what()));
    }
    switch (outcome.outcome) {
    case Files::SaveOutcome::Saved:
        if (options.json)
            CliSession::PrintJson(
                {{"ok", true},
                 {"file", outcome.fullPath},
                 {"device", DeviceReport::Json(Cconfigurationcontroller::GetCurrentDevice())}});
        else
            CliSession::Out() << GetString(TextId::ConfigurationSavedTo) << outcome.fullPath
                              << Qt::endl;
        return 0;
    // The device did not answer every register: the read's result code is explained first, and
    // FailOnLine reports it as trouble on the line.
    case Files::SaveOutcome::NotRead:
        return CliSession::FailOnLine(Command, options,
                                      ResultCodeTexts::Explained(outcome.readCode) +
                                          QLatin1Char(' ') +
                                          GetString(TextId::ConfigurationNotRead));
    // Here the read worked but the file did not; the reason is appended only when one was given.
    case Files::SaveOutcome::NotWritten:
        return CliSession::Fail(
            Command, options,
            GetString(TextId::ConfigurationNotWritten) + outcome.fullPath +
                (outcome.reason.isEmpty() ? QString() : QStringLiteral(": ") + outcome.reason));
    }
    // Reached only when the outcome is none of the three cases above.
    return 1;
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] FILE"),
    QStringLiteral("identify the device on the line, read all its registers and save them to "
                   "the configuration file FILE"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        // The operand is the single FILE that the check at the top insists on.
        commandLine.AddOperand("FILE", "The configuration file to write.", "FILE");
    },
    Save,
});

} // namespace
