// brevlo-cli apply --port P FILE --address N: a saved configuration written to the device on
// the line, then its new slave address, as one pass of the batch page's write loop.

#include "CliCommand.h"
#include "DeviceConnection.h"

#include "communication/Cbatchcontroller.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <QTextStream>

namespace {

namespace Files = Cconfigurationfilecontroller;
using Ctranslationcontroller::GetString;

const char* const Usage = "usage: brevlo-cli apply --port P [--baud RATE] [--slave N] [--log] "
                          "[--password TEXT] [--any-version] FILE --address N\n";

// Removes "--name VALUE"; the value, a null string when absent, or missing set when the value
// is not there.
QString TakeOption(QStringList& arguments, const QString& name, bool* missing) {
    const int at = arguments.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= arguments.size()) {
        *missing = true;
        arguments.removeAt(at);
        return QString();
    }
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
}

// The file is refused for another device; for another version of the description only when
// the caller did not say that any version will do.
bool FileFits(const Files::SavedConfiguration& saved, bool anyVersion, QTextStream& err) {
    const Files::Fit fit = Files::CheckIdentification(
        saved.identification, Cconfigurationcontroller::GetCurrentDevice().GetIdentification());
    if (fit == Files::Fit::OtherDevice) {
        err << GetString(117) << "\n";
        return false;
    }
    if (fit == Files::Fit::OtherVersion && !anyVersion) {
        err << "brevlo-cli apply: the file was saved for another version of the description; "
               "--any-version applies it all the same\n";
        return false;
    }
    return true;
}

int Apply(const QStringList& given) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = given;
    bool missing = false;
    const QString addressText = TakeOption(arguments, "--address", &missing);
    const QString password = TakeOption(arguments, "--password", &missing);
    const bool anyVersion = arguments.removeAll("--any-version") > 0;
    if (missing) {
        err << Usage;
        return 2;
    }
    if (const int status = DeviceConnection::Prepare("apply", arguments, err))
        return status;
    bool isNumber = false;
    const int address = addressText.toInt(&isNumber, 10);
    if (arguments.size() != 1 || arguments.first().startsWith("--") || !isNumber || address < 1 ||
        address > 255) {
        err << Usage << "(the address is a whole number from 1 to 255)\n";
        return 2;
    }
    if (!DeviceConnection::Identify(err))
        return 1;
    const Files::SavedConfiguration saved = Files::ReadConfiguration(arguments.first());
    if (!FileFits(saved, anyVersion, err))
        return 1;
    if (!password.isNull())
        Cconfigurationcontroller::SetDevicePassword(password);
    if (QString::number(Ccommunicationcontroller::ReadDevicePassword()) !=
        Cconfigurationcontroller::GetDevicePassword()) {
        err << "brevlo-cli apply: the device password does not match the device's; give it "
               "with --password\n";
        return 1;
    }

    Cbatchcontroller::LoadBatch(saved.registers, saved.values);
    Cbatchcontroller::RawValues values;
    for (const RegisterIdentification& item : Cbatchcontroller::BatchList())
        values.push_back(Cregisterslogiccontroller::GetCachedValue(item.GetUniqueIdentifier()));
    const Cbatchcontroller::WriteOutcome outcome = Cbatchcontroller::BatchWrite(values);
    bool failed = true;
    if (!outcome.invalidEntry.isEmpty()) {
        err << outcome.invalidEntry << "\n";
    } else if (outcome.code != Ccommunicationcontroller::Success) {
        err << "brevlo-cli apply: the configuration was not written completely (code "
            << outcome.code << ")\n";
    } else {
        failed = false;
        for (size_t i = 0; i < outcome.written.size(); ++i)
            out << outcome.written[i].GetUniqueIdentifier() << "\t" << outcome.writtenValues[i]
                << "\n";
    }
    // Whatever came of the configuration, the device gets its address, as in the window.
    const int addressCode = Cbatchcontroller::WriteAddress(address);
    if (addressCode != Ccommunicationcontroller::Success) {
        err << "brevlo-cli apply: the address was not written (code " << addressCode << ")\n";
        return 1;
    }
    out << Cconfigurationcontroller::GetCurrentDevice()
               .GetRegisters()
               .GetCommunication()
               .GetAddress()
        << "\t" << address << "\n";
    return failed ? 1 : 0;
}

const CliCommandRegistration registration({
    QStringLiteral("apply"),
    QStringLiteral("apply --port P [--baud RATE] [--slave N] [--log] [--password TEXT] "
                   "[--any-version] FILE --address N"),
    QStringLiteral("write the saved configuration FILE to the device on port P, then the slave "
                   "address N into its address register; a line per register written"),
    Apply,
});

} // namespace
