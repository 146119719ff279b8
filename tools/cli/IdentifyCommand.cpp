// brevlo-cli identify: which of the known device models is on the line.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

namespace {

// Used as the command name in failure messages and in the registration.
const QString Command = QStringLiteral("identify");

int Identify(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    // The command takes no operands; the first unexpected one is named in the usage error.
    if (!commandLine.Operands().isEmpty())
        return commandLine.UsageError(
            QStringLiteral("unexpected \"%1\"").arg(commandLine.Operands().first()));
    // No check before the search and no fixed status, so an unrecognised device exits with
    // FailureStatus: 2 for port trouble, otherwise 1.
    if (const int status = DeviceConnection::OpenAndIdentify(Command, options))
        return status;
    // OpenAndIdentify has returned 0 here, so the current device is the identified model.
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    if (options.json) {
        CliSession::PrintJson({{"ok", true}, {"device", DeviceReport::Json(device)}});
        return 0;
    }
    // Prints three lines: the recognised text, the product and commercial names separated by a
    // tab, then the identification numbers.
    CliSession::Out() << Ctranslationcontroller::GetString(TextId::DeviceRecognized) << "\n"
                      << device.GetAbout().GetProductName() << "\t"
                      << device.GetAbout().GetComercialName() << "\n"
                      << DeviceReport::IdentificationText(device) << Qt::endl;
    return 0;
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS]"),
    QStringLiteral("search the known device models for the device on the line and print the "
                   "model found, or why none was"),
    [](CommandLine& commandLine) { commandLine.AddLineOptions(); },
    Identify,
});

} // namespace
