// brevlo-cli edit IN.cfg --out OUT.cfg ID=TEXT ...: the configuration page's write on a saved
// configuration file, without a device.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "WriteSteps.h"

#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <exception>

namespace {

namespace Files = Cconfigurationfilecontroller;
using Ctranslationcontroller::GetString;

// Used as the command name in failure messages and in the registration.
const QString Command = QStringLiteral("edit");

// Steps in order: operands, --out, the ID=TEXT assignments, opening IN.cfg offline, then the write
// steps with saving as their last step. Usage errors are all found before the file is opened.
int Edit(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    QStringList arguments = commandLine.Operands();
    const std::optional<QString> output = commandLine.Value("out");
    if (arguments.isEmpty())
        return commandLine.UsageError(QStringLiteral("give IN.cfg and ID=TEXT ..."));
    // --out is required and must not be empty. Naming IN.cfg there overwrites the input file.
    if (!output || output->isEmpty())
        return commandLine.UsageError(QStringLiteral("give --out OUT.cfg"));
    const QString input = arguments.takeFirst();
    int usage = 0;
    // When parsing fails, Parse leaves the exit status in usage and returns nothing.
    const auto assignments = WriteSteps::Parse(commandLine, arguments, &usage);
    if (!assignments)
        return usage;
    if (const int status = DeviceConnection::PrepareOffline(Command, options, input))
        return status;
    // Only once every value was taken is the file written: a refused value writes nothing.
    return WriteSteps::Run(
        Command, options, *assignments, commandLine.IsSet("yes"), true, [&](QJsonObject& document) {
            // A placeholder result, replaced by the save in the try block. If the save throws, the
            // callback returns before the placeholder is read.
            Files::SaveResult saved{Files::SaveOutcome::NotWritten,
                                    Ccommunicationcontroller::ResultCode::Success, QString(),
                                    QString()};
            try {
                // All of the registers are saved, not only the ones the assignments changed.
                saved = Files::SaveConfiguration(*output, Files::AllRegisters());
            } catch (const std::exception& error) {
                return CliSession::Fail(Command, options, QString::fromUtf8(error.what()));
            }
            // The message always carries the full path, and the reason after a colon only when
            // there is one.
            if (saved.outcome != Files::SaveOutcome::Saved)
                return CliSession::Fail(
                    Command, options,
                    GetString(TextId::ConfigurationNotWritten) + saved.fullPath +
                        (saved.reason.isEmpty() ? QString() : QStringLiteral(": ") + saved.reason));
            // The saved path goes into the JSON document that Run passes to this step.
            document.insert("file", saved.fullPath);
            // In text mode the confirmation goes to standard error.
            if (!options.json)
                CliSession::Err() << GetString(TextId::ConfigurationSavedTo) << saved.fullPath
                                  << Qt::endl;
            return 0;
        });
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[--yes] IN.cfg --out OUT.cfg ID=TEXT ..."),
    QStringLiteral("change a saved configuration file without a device, as the configuration "
                   "page writes: texts parsed, validated against the limits with the file's "
                   "values in the conditions, confirmations answered by --yes (refused without "
                   "it), after-write rules applied; OUT.cfg is written only when every value "
                   "was taken, IN.cfg only when --out names it"),
    [](CommandLine& commandLine) {
        // --log and --trace show the requests the page's steps send to the file's values; the
        // settings of the line are not used.
        commandLine.AddLineOptions();
        commandLine.AddValue({"out"}, "OUT.cfg", "The configuration file to write.");
        commandLine.AddFlag({"yes"}, "Answer yes to the confirmations the description asks for.");
        commandLine.AddOperand("IN.cfg", "The saved configuration file to start from.", "IN.cfg");
        commandLine.AddOperand("ID=TEXT", "A register and its text as typed into the page.",
                               "ID=TEXT ...");
    },
    Edit,
});

} // namespace
