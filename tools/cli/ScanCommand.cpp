// brevlo-cli scan: look for devices at every rate, parity and slave address, and identify
// each one found.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/LineScan.h"
#include "communication/LineSettingTables.h"
#include "communication/PosixSerialPort.h"
#include "communication/ScanCatalogue.h"
#include "foundation/Cconfigurationcontroller.h"

#include <QJsonArray>
#include <optional>

namespace {

const QString Command = QStringLiteral("scan");
const QStringList ParityNames = {"even", "odd", "none"};

std::optional<std::vector<int>> Rates(const QString& list) {
    std::vector<int> indices;
    for (const QString& rate : list.split(QLatin1Char(','))) {
        std::optional<int> found;
        for (int index = 0; index < LineSettingTables::BaudIndexCount; ++index)
            if (QString::number(*LineSettingTables::BaudRateForIndex(index)) == rate.trimmed())
                found = index;
        if (!found)
            return std::nullopt;
        indices.push_back(*found);
    }
    return indices;
}

std::optional<std::vector<int>> Parities(const QString& list) {
    std::vector<int> indices;
    for (const QString& name : list.split(QLatin1Char(','))) {
        const int index = int(ParityNames.indexOf(name.trimmed().toLower()));
        if (index < 0)
            return std::nullopt;
        indices.push_back(index);
    }
    return indices;
}

bool TakeAddresses(const QString& range, ScanPlan::Limits* limits) {
    const QStringList ends = range.split(QLatin1Char('-'));
    if (ends.size() > 2)
        return false;
    const auto first = CliOptions::Number(ends.first(), 1, 247);
    const auto last = CliOptions::Number(ends.last(), 1, 247);
    if (!first || !last || *first > *last)
        return false;
    limits->firstAddress = *first;
    limits->lastAddress = *last;
    return true;
}

QString SettingsText(const std::vector<ScanSetting>& settings) {
    QStringList texts;
    for (const ScanSetting& setting : settings)
        texts << ScanPlan::Text(setting);
    return texts.join(QStringLiteral(", "));
}

QJsonObject LineJson(const LineScan::Find& found) {
    return {{"address", found.address},
            {"rate", int(*LineSettingTables::BaudRateForIndex(found.setting.baudIndex))},
            {"parity", ParityNames.value(found.setting.parityIndex)},
            {"stopBits", found.setting.stopBits == 0 ? 1 : 2}};
}

int Scan(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    const auto rates = commandLine.Value("rates");
    const auto parities = commandLine.Value("parities");
    const auto addresses = commandLine.Value("addresses");
    const bool all = commandLine.IsSet("all");
    if (!commandLine.Operands().isEmpty())
        return commandLine.UsageError(
            QStringLiteral("unexpected \"%1\"").arg(commandLine.Operands().first()));
    if (const int status = DeviceConnection::Prepare(Command, options))
        return status;

    LineScan::Request request;
    request.stored = Cconfigurationcontroller::GetConnectionSettings();
    request.portName = request.stored.portName;
    request.all = all;
    request.probe = ScanCatalogue::IdentifierProbe();
    if (rates) {
        const auto indices = Rates(*rates);
        if (!indices)
            return CliSession::Fail(Command, options,
                                    QStringLiteral("--rates takes a list such as 9600,19200"), 2);
        request.limits.baudIndices = *indices;
    }
    if (parities) {
        const auto indices = Parities(*parities);
        if (!indices)
            return CliSession::Fail(
                Command, options, QStringLiteral("--parities takes a list of even, odd, none"), 2);
        request.limits.parityIndices = *indices;
    }
    if (addresses && !TakeAddresses(*addresses, &request.limits))
        return CliSession::Fail(Command, options,
                                QStringLiteral("--addresses takes A-B within 1-247"), 2);
    if (request.portName.isEmpty())
        return CliSession::Fail(Command, options, QStringLiteral("no serial port set"), 2);

    PosixSerialPort port;
    const LineScan::Result result = LineScan::Run(request, port, {});
    if (result.outcome == LineScan::Outcome::PortFailed)
        return CliSession::Fail(Command, options, result.reason);
    if (result.found.empty()) {
        const QString text =
            QStringLiteral("no device found on %1; settings tried: ").arg(request.portName) +
            SettingsText(result.settingsTried);
        if (options.json) {
            QJsonArray tried;
            for (const ScanSetting& setting : result.settingsTried)
                tried.append(ScanPlan::Text(setting));
            CliSession::PrintJson({{"ok", false}, {"error", text}, {"settingsTried", tried}});
        }
        CliSession::Err() << "brevlo-cli scan: " << text << Qt::endl;
        return 1;
    }

    QJsonArray devices;
    for (const LineScan::Find& found : result.found) {
        Cconfigurationcontroller::SetConnectionSettings(
            ScanCatalogue::SettingsOf(found, request.stored));
        const bool known = DeviceConnection::Identify(options).isNull();
        const Device device = Cconfigurationcontroller::GetCurrentDevice();
        QJsonObject entry = LineJson(found);
        const QString model =
            known ? device.GetAbout().GetProductName() : QStringLiteral("unknown model");
        entry.insert("model", model);
        if (known)
            entry.insert("device", DeviceReport::Json(device));
        if (found.value >= 0)
            entry.insert("identifier", found.value);
        devices.append(entry);
        if (!options.json)
            CliSession::Out() << "address " << found.address << "\t"
                              << ScanPlan::Text(found.setting) << "\t" << model << "\tidentifier "
                              << (found.value >= 0 ? QString::number(found.value)
                                                   : QStringLiteral("-"))
                              << Qt::endl;
    }
    if (options.json)
        CliSession::PrintJson({{"ok", true}, {"devices", devices}});
    return 0;
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--rates LIST] [--parities LIST] [--addresses A-B] [--all]"),
    QStringLiteral("look for devices at every rate, parity and slave address (the stored "
                   "settings first) and identify each one found; exit 0 when one was found"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"rates"}, "LIST", "The bit rates to try, such as 9600,19200.");
        commandLine.AddValue({"parities"}, "LIST", "The parities to try: even, odd, none.");
        commandLine.AddValue({"addresses"}, "A-B", "The slave addresses to try, within 1-247.");
        commandLine.AddFlag({"all"}, "Go on after the first device found.");
        commandLine.SetExitStatus("Exit status: 0 a device was found, 1 none was, 2 usage or "
                                  "trouble.");
    },
    Scan,
});

} // namespace
