// brevlo-cli read --port P ID...: the values of registers of the device on the line.

#include "CliCommand.h"
#include "DeviceConnection.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QTextStream>

namespace {

int Read(const QStringList& given) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = given;
    if (const int status = DeviceConnection::Prepare("read", arguments, err))
        return status;
    if (arguments.isEmpty() || arguments.first().startsWith("--")) {
        err << "usage: brevlo-cli read --port P [--baud RATE] [--slave N] [--log] ID...\n";
        return 2;
    }
    if (!DeviceConnection::Identify(err))
        return 1;
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    RegisterIdentifications list;
    for (const QString& identifier : arguments) {
        if (!device.FindRegister(identifier)->GetInformation()) {
            err << "brevlo-cli read: " << device.GetAbout().GetProductName() << " has no register "
                << identifier << "\n";
            return 2;
        }
        list.emplace_back(identifier);
    }
    const int code = Ccommunicationcontroller::ReadRegisters(list);
    if (code != Ccommunicationcontroller::Success) {
        err << "brevlo-cli read: the registers could not be read (code " << code << ")\n";
        return 1;
    }
    for (const RegisterIdentification& item : list) {
        const auto value = Cregisterslogiccontroller::GetCachedValue(item.GetUniqueIdentifier());
        out << item.GetUniqueIdentifier() << "\t";
        if (value != Cregisterslogiccontroller::NoValue)
            out << value;
        out << "\n";
    }
    return 0;
}

const CliCommandRegistration registration({
    QStringLiteral("read"),
    QStringLiteral("read --port P [--baud RATE] [--slave N] [--log] ID..."),
    QStringLiteral("identify the device on port P and print the values of the registers ID..."),
    Read,
});

} // namespace
