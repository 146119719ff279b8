// brevlo-cli write ID=TEXT ...: the configuration page's write, from the command line.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "WriteSteps.h"

namespace {

// The command's name, used by OpenAndIdentify and WriteSteps when they print a failure.
const QString Command = QStringLiteral("write");

int Write(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    int usage = 0;
    // Returns nothing after a usage error was already printed, with its status in usage.
    const auto assignments = WriteSteps::Parse(commandLine, commandLine.Operands(), &usage);
    if (!assignments)
        return usage;
    // The operands are checked before the port is opened, so a bad ID=TEXT never reaches the
    // device.
    if (const int status = DeviceConnection::OpenAndIdentify(Command, options))
        return status;
    // Runs online, so failures name the line. --yes answers the confirmations, and an empty finish
    // adds nothing to the document.
    return WriteSteps::Run(Command, options, *assignments, commandLine.IsSet("yes"), false, {});
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--yes] ID=TEXT ..."),
    QStringLiteral("identify the device on the line and write the registers as the "
                   "configuration page does: texts parsed, validated, confirmations answered by "
                   "--yes (refused without it), password checked, after-write rules applied"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        // Without --yes, a write that asks for a confirmation is refused.
        commandLine.AddFlag({"yes"}, "Answer yes to the confirmations the description asks for.");
        commandLine.AddOperand("ID=TEXT", "A register and its text as typed into the page.",
                               "ID=TEXT ...");
    },
    Write,
});

} // namespace
