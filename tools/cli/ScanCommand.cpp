// brevlo-cli scan: look for devices at every rate, parity and slave address, and identify
// each one found.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/LineScan.h"
#include "communication/LineSettingTables.h"
#include "communication/NetworkPort.h"
#include "communication/ScanCatalogue.h"
#include "foundation/Cconfigurationcontroller.h"

#include <QJsonArray>
#include <chrono>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

const QString Command = QStringLiteral("scan");
const QStringList ParityNames = {"even", "odd", "none"};
// The status a shell gives a program that Ctrl-C ended.
constexpr int InterruptedStatus = 130;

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

// The options that reach the device found, for the next command: rate, parity and address,
// and the stop bits where they differ from the settings.
QString ReuseOptions(const LineScan::Find& found, const ConnectionSettings& settings) {
    QString text =
        QStringLiteral("-b %1 -P %2")
            .arg(QString::number(*LineSettingTables::BaudRateForIndex(found.setting.baudIndex)),
                 ParityNames.value(found.setting.parityIndex));
    if ((found.setting.stopBits == 0) != (settings.stopBits == 0))
        text += QStringLiteral(" --stop-bits %1").arg(found.setting.stopBits == 0 ? 1 : 2);
    return text + QStringLiteral(" -a %1").arg(found.address);
}

QJsonObject LineJson(const LineScan::Find& found, const ConnectionSettings& settings) {
    return {{"address", found.address},
            {"rate", int(*LineSettingTables::BaudRateForIndex(found.setting.baudIndex))},
            {"parity", ParityNames.value(found.setting.parityIndex)},
            {"stopBits", found.setting.stopBits == 0 ? 1 : 2},
            {"options", ReuseOptions(found, settings)}};
}

QJsonArray SettingsJson(const std::vector<ScanSetting>& settings) {
    QJsonArray tried;
    for (const ScanSetting& setting : settings)
        tried.append(ScanPlan::Text(setting));
    return tried;
}

// Ctrl-C asks the scan to stop; it then says what it tried before the program ends.
volatile std::sig_atomic_t interrupted = 0;

void Interrupt(int) {
    interrupted = 1;
}

class InterruptScope {
public:
    InterruptScope() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = Interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptScope() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    struct sigaction previous_ {};
};

QString Clock(std::chrono::milliseconds time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// One progress line on a terminal, written over in place; nothing when standard error is no
// terminal (a log, a pipe), which would only fill with them.
class ProgressLine {
public:
    explicit ProgressLine(bool wanted) : shown_(wanted && ::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    LineScan::Callbacks Callbacks() {
        LineScan::Callbacks callbacks;
        callbacks.keepGoing = [] { return interrupted == 0; };
        if (shown_)
            callbacks.progress = [this](const LineScan::Progress& progress) { Show(progress); };
        return callbacks;
    }

    void Clear() {
        if (written_)
            CliSession::Err() << "\r\033[K" << Qt::flush;
        written_ = false;
    }

private:
    void Show(const LineScan::Progress& progress) {
        // Ten lines a second are enough to follow, and keep a slow terminal out of the timing.
        const auto now = std::chrono::steady_clock::now();
        if (written_ && now - last_ < std::chrono::milliseconds(100))
            return;
        last_ = now;
        written_ = true;
        CliSession::Err() << "\r\033[K"
                          << QStringLiteral("scanning %1, address %2: %3 of %4, %5 so far, "
                                            "about %6 left")
                                 .arg(ScanPlan::Text(progress.setting),
                                      QString::number(progress.address),
                                      QString::number(progress.done + 1),
                                      QString::number(progress.total), Clock(progress.elapsed),
                                      Clock(progress.left))
                          << Qt::flush;
    }

    bool shown_;
    bool written_ = false;
    std::chrono::steady_clock::time_point last_;
};

// "115200 8N1, 9600 8E1 (addresses 1-10, 247 of 247)" for a scan that stopped part way.
QString TriedText(const LineScan::Result& result) {
    QString text = SettingsText(result.settingsTried);
    if (!result.settingsTried.empty() && result.addressesAtLastSetting < result.addressesPerSetting)
        text += QStringLiteral(" (the last at %1 of %2 addresses)")
                    .arg(result.addressesAtLastSetting)
                    .arg(result.addressesPerSetting);
    return text;
}

// Puts the settings of the device found into default.ini, over what the file holds (the
// command line's other options, such as --timeout, stay out of it).
bool Store(const LineScan::Find& found, const QString& portName, QString* why) {
    Cconfigurationcontroller::LoadSettings();
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = portName;
    Cconfigurationcontroller::SetConnectionSettings(ScanCatalogue::SettingsOf(found, settings));
    return Cconfigurationcontroller::SaveSettings(why);
}

// The limits of the scan from --rates, --parities and --addresses. Returns 0, or the exit
// status after the usage error.
int ParseLimits(const CommandLine& commandLine, ScanPlan::Limits* limits) {
    const auto rates = commandLine.Value("rates");
    const auto parities = commandLine.Value("parities");
    const auto addresses = commandLine.Value("addresses");
    if (!commandLine.Operands().isEmpty())
        return commandLine.UsageError(
            QStringLiteral("unexpected \"%1\"").arg(commandLine.Operands().first()));
    if (rates) {
        const auto indices = Rates(*rates);
        if (!indices)
            return commandLine.UsageError(
                QStringLiteral("--rates takes a list such as 9600,19200, not \"%1\"").arg(*rates));
        limits->baudIndices = *indices;
    }
    if (parities) {
        const auto indices = Parities(*parities);
        if (!indices)
            return commandLine.UsageError(
                QStringLiteral("--parities takes a list of even, odd, none, not \"%1\"")
                    .arg(*parities));
        limits->parityIndices = *indices;
    }
    if (addresses && !TakeAddresses(*addresses, limits))
        return commandLine.UsageError(
            QStringLiteral("--addresses takes A-B within 1-247, not \"%1\"").arg(*addresses));
    return 0;
}

// The scan on the stored port, interruptible by Ctrl-C, with the progress on a terminal.
LineScan::Result RunScan(const LineScan::Request& request, bool showProgress) {
    InterruptScope interruptible;
    ProgressLine progress(showProgress);
    const std::unique_ptr<SerialPort> port = PortForName(request.portName);
    return LineScan::Run(request, *port, progress.Callbacks());
}

// Nothing found, or the scan stopped before anything was: says so and returns the exit status.
int ReportNothingFound(const CliOptions::LineOptions& options, const LineScan::Request& request,
                       const LineScan::Result& result, bool stopped) {
    const QString text = stopped ? QStringLiteral("interrupted on %1; settings tried: %2")
                                       .arg(request.portName, TriedText(result))
                                 : QStringLiteral("no device found on %1; settings tried: %2")
                                       .arg(request.portName, TriedText(result));
    if (options.json)
        CliSession::PrintJson({{"ok", false},
                               {"error", text},
                               {"settingsTried", SettingsJson(result.settingsTried)}});
    CliSession::Err() << "brevlo-cli scan: " << text << Qt::endl;
    return stopped ? InterruptedStatus : 1;
}

// Identifies each device found at its own settings, prints a line for it and returns the
// entries of the JSON document.
QJsonArray IdentifyFound(const CliOptions::LineOptions& options, const LineScan::Request& request,
                         const LineScan::Result& result) {
    QJsonArray devices;
    for (const LineScan::Find& found : result.found) {
        Cconfigurationcontroller::SetConnectionSettings(
            ScanCatalogue::SettingsOf(found, request.stored));
        // What stopped the identification is said, not hidden behind "unknown model": a line
        // that contradicts the echo setting, or late answers, fail it as much as a model
        // without a description does.
        const QString why = DeviceConnection::Identify(options);
        const bool known = why.isNull();
        const Device device = Cconfigurationcontroller::GetCurrentDevice();
        QJsonObject entry = LineJson(found, request.stored);
        const QString model =
            known ? device.GetAbout().GetProductName() : QStringLiteral("not identified: ") + why;
        entry.insert("model", known ? model : QString());
        if (!known)
            entry.insert("identifyError", why);
        if (known)
            entry.insert("device", DeviceReport::Json(device));
        if (found.value >= 0)
            entry.insert("identifier", found.value);
        devices.append(entry);
        // The identifier as identify shows it.
        if (!options.json)
            CliSession::Out() << "address " << found.address << "\t"
                              << ScanPlan::Text(found.setting) << "\t" << model << "\tidentifier "
                              << (found.value >= 0 ? DeviceReport::Hex(quint16(found.value))
                                                   : QStringLiteral("-"))
                              << "\t" << ReuseOptions(found, request.stored) << Qt::endl;
    }
    return devices;
}

// --store: the first device's settings into default.ini, said in the document and on a line.
// Returns 0, or 2 when default.ini cannot be written.
int StoreFirst(const CliOptions::LineOptions& options, const LineScan::Request& request,
               const LineScan::Result& result, QJsonObject* document) {
    QString why;
    if (Store(result.found.front(), request.portName, &why)) {
        document->insert("stored", true);
        if (!options.json)
            CliSession::Out() << "stored in default.ini: "
                              << ScanPlan::Text(result.found.front().setting) << ", address "
                              << result.found.front().address << Qt::endl;
        return 0;
    }
    document->insert("stored", false);
    document->insert("error", QStringLiteral("default.ini ") + why);
    CliSession::Err() << "brevlo-cli scan: default.ini " << why << Qt::endl;
    return 2;
}

int Scan(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    LineScan::Request request;
    if (const int status = ParseLimits(commandLine, &request.limits))
        return status;
    if (const int status = DeviceConnection::Prepare(Command, options))
        return status;

    request.stored = Cconfigurationcontroller::GetConnectionSettings();
    request.portName = request.stored.portName;
    request.userTimeoutMs = ScanCatalogue::UserTimeoutMs(request.stored, options.timeout);
    request.all = commandLine.IsSet("all");
    request.probe = ScanCatalogue::IdentifierProbe();

    const LineScan::Result result = RunScan(request, !options.json);
    if (result.outcome == LineScan::Outcome::PortFailed) {
        // The port is the trouble, not the device: no setting could have helped.
        Cconfigurationcontroller::SetConnectionSettings(request.stored);
        return CliSession::FailOnLine(Command, options, result.reason, 2);
    }
    const bool stopped = result.outcome == LineScan::Outcome::Cancelled;
    if (result.found.empty())
        return ReportNothingFound(options, request, result, stopped);

    QJsonObject document{{"ok", true}, {"devices", IdentifyFound(options, request, result)}};
    if (stopped) {
        document.insert("interrupted", true);
        document.insert("settingsTried", SettingsJson(result.settingsTried));
    }
    int status = stopped ? InterruptedStatus : 0;
    if (commandLine.IsSet("store"))
        if (const int stored = StoreFirst(options, request, result, &document))
            status = stored;
    if (stopped)
        CliSession::Err() << "brevlo-cli scan: interrupted; settings tried: " << TriedText(result)
                          << Qt::endl;
    if (options.json)
        CliSession::PrintJson(document);
    return status;
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral(
        "[OPTIONS] [--rates LIST] [--parities LIST] [--addresses A-B] [--all] [--store]"),
    QStringLiteral("look for devices at every rate, parity and slave address (the stored "
                   "settings first) and identify each one found, with the options that reach "
                   "it; on a terminal, the progress on standard error"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"rates"}, "LIST", "The bit rates to try, such as 9600,19200.");
        commandLine.AddValue({"parities"}, "LIST", "The parities to try: even, odd, none.");
        commandLine.AddValue({"addresses"}, "A-B", "The slave addresses to try, within 1-247.");
        commandLine.AddFlag({"all"}, "Go on after the first device found.");
        commandLine.AddFlag({"store"},
                            "Write the settings of the (first) device found to default.ini.");
        commandLine.SetExitStatus(
            "Each read waits for the answer's time on the wire plus 20 ms, or plus --timeout "
            "(TIMEOUT) when that is longer. Exit status: 0 a device was found, 1 none was, 2 "
            "usage or trouble (the port cannot be opened, default.ini cannot be written), 130 "
            "interrupted by Ctrl-C (after printing what was tried).");
    },
    Scan,
});

} // namespace
