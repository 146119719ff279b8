// brevlo-cli read --port P ID...: the values of registers of the device on the line.

#include "CliCommand.h"
#include "DeviceConnection.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QTextStream>
#include <algorithm>
#include <exception>

namespace {

int Read(const QStringList& given) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = given;
    CliOptions::LineOptions options;
    if (const int status = DeviceConnection::Prepare("read", arguments, &options))
        return status;
    if (arguments.isEmpty() || arguments.first().startsWith("--")) {
        err << "usage: brevlo-cli read [line options] ID...\n";
        return 2;
    }
    const QString failure = DeviceConnection::Identify(options);
    if (!failure.isNull()) {
        err << failure << "\n";
        return 1;
    }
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
    // What the texts need besides the registers themselves: the registers their formulae name
    // and the parts of virtual registers.
    RegisterIdentifications toRead = Cregisterslogiccontroller::CollectDependencies(list, true);
    for (const RegisterIdentification& part : Cregisterslogiccontroller::ExpandCompositions(list))
        if (std::find(toRead.begin(), toRead.end(), part) == toRead.end())
            toRead.push_back(part);
    for (const RegisterIdentification& item : list)
        if (std::find(toRead.begin(), toRead.end(), item) == toRead.end())
            toRead.push_back(item);
    const int code = Ccommunicationcontroller::ReadRegisters(toRead);
    if (code != Ccommunicationcontroller::Success) {
        err << "brevlo-cli read: the registers could not be read (code " << code << ")\n";
        return 1;
    }
    int status = 0;
    for (const RegisterIdentification& item : list) {
        out << item.GetUniqueIdentifier() << "\t";
        try {
            Cregisterslogiccontroller::ComposeVirtualValue(item.GetUniqueIdentifier());
            out << Cregisterslogiccontroller::DisplayText(item.GetUniqueIdentifier()) << "\n";
        } catch (const std::exception& error) {
            out << "\n";
            out.flush();
            err << "brevlo-cli read: " << item.GetUniqueIdentifier() << ": "
                << QString::fromUtf8(error.what()) << "\n";
            status = 1;
        }
    }
    return status;
}

const CliCommandRegistration registration({
    QStringLiteral("read"),
    QStringLiteral("read --port P [--baud RATE] [--slave N] [--log] ID..."),
    QStringLiteral(
        "identify the device on port P and print the registers ID... as the program shows them"),
    Read,
});

} // namespace
