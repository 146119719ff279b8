#include "DeviceConnection.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/LineSettingTables.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "interface/Cdescriptionscontroller.h"

#include <exception>

namespace {

// The communication log, for --log.
class ErrorStreamLog : public LogSink {
public:
    LogPage VisiblePage() const override { return LogPage::Configuration; }
    void AppendToLog(const QString& entry) override {
        QTextStream err(stderr);
        err << entry;
    }
    void ProcessPendingEvents() override {}
    void ShowMessage(const QString&) override {}
};

ErrorStreamLog errorStreamLog;

// Removes "--name VALUE" from the arguments; the value, or a null string when absent.
// Sets missing when the option is there without a value.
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

std::optional<int> BaudIndex(const QString& rate) {
    for (int index = 0; index < LineSettingTables::BaudIndexCount; ++index)
        if (QString::number(*LineSettingTables::BaudRateForIndex(index)) == rate)
            return index;
    return std::nullopt;
}

} // namespace

namespace DeviceConnection {

int Prepare(const QString& command, QStringList& arguments, QTextStream& err) {
    bool missing = false;
    const QString port = TakeOption(arguments, "--port", &missing);
    const QString baud = TakeOption(arguments, "--baud", &missing);
    const QString slave = TakeOption(arguments, "--slave", &missing);
    const bool log = arguments.removeAll("--log") > 0;
    if (missing || port.isEmpty()) {
        err << "brevlo-cli " << command
            << ": --port P is required, and each option needs its value\n";
        return 2;
    }
    Cconfigurationcontroller::LoadSettings();
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = port;
    if (!baud.isNull()) {
        const auto index = BaudIndex(baud);
        if (!index) {
            err << "brevlo-cli " << command
                << ": --baud takes 1200, 2400, 4800, 9600, 19200, "
                   "38400, 57600, 115200 or 256000\n";
            return 2;
        }
        settings.baudIndex = *index;
    }
    if (!slave.isNull()) {
        bool isNumber = false;
        settings.slaveAddress = slave.toInt(&isNumber);
        if (!isNumber || settings.slaveAddress < 1 || settings.slaveAddress > 255) {
            err << "brevlo-cli " << command << ": --slave takes 1 to 255\n";
            return 2;
        }
    }
    Cconfigurationcontroller::SetConnectionSettings(settings);
    try {
        Ctranslationcontroller::LoadLanguageFiles();
        Cdescriptionscontroller::BuildCatalogue();
    } catch (const std::exception& error) {
        err << "brevlo-cli " << command << ": " << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    if (log)
        Clogcontroller::SetSink(&errorStreamLog);
    return 0;
}

bool Identify(QTextStream& err) {
    StringsList::String last = 0;
    const auto outcome = Ccommunicationcontroller::IdentifyDevice(
        [&last](StringsList::String text, int) { last = text; }, 100);
    if (outcome == Ccommunicationcontroller::IdentificationOutcome::Found)
        return true;
    err << Ctranslationcontroller::GetString(last) << "\n";
    return false;
}

} // namespace DeviceConnection
