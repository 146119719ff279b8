// brevlo-cli identify: which of the known device models is on the line.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

namespace {

const QString Command = QStringLiteral("identify");

int Identify(const QStringList& given) {
    QStringList arguments = given;
    CliOptions::LineOptions options;
    if (const int status = DeviceConnection::Prepare(Command, arguments, &options))
        return status;
    if (!arguments.isEmpty())
        return CliSession::Fail(Command, options,
                                QStringLiteral("unexpected \"%1\"").arg(arguments.first()), 2);
    const QString failure = DeviceConnection::Identify(options);
    if (!failure.isNull())
        return CliSession::Fail(Command, options, failure, DeviceConnection::FailureStatus());
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    if (options.json) {
        CliSession::PrintJson({{"ok", true}, {"device", DeviceReport::Json(device)}});
        return 0;
    }
    CliSession::Out() << Ctranslationcontroller::GetString(81) << "\n"
                      << device.GetAbout().GetProductName() << "\t"
                      << device.GetAbout().GetComercialName() << "\n"
                      << DeviceReport::IdentificationText(device) << Qt::endl;
    return 0;
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("identify %1").arg(CliOptions::LineOptionsUsage(true)),
    QStringLiteral("search the known device models for the device on the line and print the "
                   "model found, or why none was"),
    Identify,
});

} // namespace
