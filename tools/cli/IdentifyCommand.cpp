// brevlo-cli identify --port P: which of the known device models is on the line.

#include "CliCommand.h"
#include "DeviceConnection.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <QTextStream>

namespace {

QString Hex(quint16 value) {
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
}

int Identify(const QStringList& given) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = given;
    if (const int status = DeviceConnection::Prepare("identify", arguments, err))
        return status;
    if (!arguments.isEmpty()) {
        err << "usage: brevlo-cli identify --port P [--baud RATE] [--slave N] [--log]\n";
        return 2;
    }
    if (!DeviceConnection::Identify(err))
        return 1;
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    const DeviceIdentification& id = device.GetIdentification();
    out << Ctranslationcontroller::GetString(81) << "\n"
        << device.GetAbout().GetProductName() << "\t" << device.GetAbout().GetComercialName()
        << "\n"
        << "identifier " << Hex(id.GetDeviceIdentifier()) << ", version " << id.GetVersion()
        << ", hardware " << id.GetHardwareVersion() << ", firmware " << Hex(id.GetFirmwareVersion())
        << "\n";
    return 0;
}

const CliCommandRegistration registration({
    QStringLiteral("identify"),
    QStringLiteral("identify --port P [--baud RATE] [--slave N] [--log]"),
    QStringLiteral("search the known device models for the device on port P (other line "
                   "settings from default.ini)"),
    Identify,
});

} // namespace
