// brevlo-cli watch [ID...]: live values on a fixed tick grid, a line per tick on standard
// output and, with --csv, a recording that a crash cannot spoil.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"
#include "RegisterRows.h"
#include "communication/Ccommunicationcontroller.h"

#include "foundation/Cconfigurationcontroller.h"
#include "interface/MonitoringScreen.h"
#include "monitoring/Recording.h"
#include "monitoring/Sampler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <csignal>
#include <exception>
#include <memory>
#include <time.h>

namespace {

const QString Command = QStringLiteral("watch");

// Without an interval of its own and none in the description.
constexpr qint64 DefaultIntervalMs = 1000;
// A sleep is cut into steps of this length, so a signal that arrives between the check and the
// sleep delays the end by no more.
constexpr qint64 SleepStepMs = 100;

// Ctrl-C and SIGTERM end the watch after the tick that runs; the recording is then closed whole.
volatile std::sig_atomic_t stopRequested = 0;

// The handler only sets a sig_atomic_t flag. The stop predicate in Run polls it between ticks.
void RequestStop(int) {
    stopRequested = 1;
}

// Installs the stop handlers while it lives and puts back the previous ones when it is destroyed.
// Copies are deleted because each copy would restore the handlers again.
class StopSignals {
public:
    StopSignals() {
        // The flag is cleared first, so a stop left over from earlier does not end this watch at
        // its first check.
        stopRequested = 0;
        // Value-initialised, so sa_flags is zero and no flag such as SA_RESTART is set.
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a sleep or a wait on the line ends at once.
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// Each call sleeps for at most one step and may return before due. For example, with 350 ms left
// it sleeps 100 ms, so reaching due takes repeated calls.
void SleepUntil(Monitoring::Clock::time_point due) {
    const auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(due - Monitoring::Clock::now());
    // A due time already past returns at once, without a system call.
    if (left.count() <= 0)
        return;
    // The cap is 100 × 1000000 ns. With 1.25 s left, the step is 100000000 ns; with 40 ms left, it
    // is 40000000 ns.
    const qint64 step = std::min<qint64>(left.count(), SleepStepMs * 1000000);
    // For example, 40000000 ns splits into 0 seconds and 40000000 nanoseconds.
    const timespec pause{static_cast<time_t>(step / 1000000000),
                         static_cast<long>(step % 1000000000)};
    // The remaining time is not collected, so a signal simply cuts this sleep short.
    nanosleep(&pause, nullptr);
}

// Tab-separated columns in the order PrintHeads prints: time, one cell per register ("-" when it
// has no text), then the reasons joined by "; ".
QString TableLine(const Monitoring::Sample& sample) {
    QStringList fields{sample.timeUtc.toString(Qt::ISODateWithMs)};
    for (const Monitoring::Cell& cell : sample.cells)
        fields << (cell.text.isEmpty() ? QStringLiteral("-") : cell.text);
    fields << sample.Reasons().join(QStringLiteral("; "));
    return fields.join(QLatin1Char('\t'));
}

// cells[i] is paired with registers[i] by index, so the cells must follow the order of the watched
// registers. A missing text or number becomes JSON null.
QByteArray JsonLine(const Monitoring::Sample& sample, const RegisterIdentifications& registers) {
    QJsonArray values;
    for (size_t i = 0; i < sample.cells.size(); ++i) {
        const Monitoring::Cell& cell = sample.cells[i];
        QJsonObject value{{"identifier", registers[i].GetUniqueIdentifier()},
                          {"text", cell.text.isEmpty() ? QJsonValue() : QJsonValue(cell.text)},
                          {"number", cell.number ? QJsonValue(*cell.number) : QJsonValue()}};
        // The failure key appears only on cells that have a failure text.
        if (!cell.failure.isEmpty())
            value.insert("failure", cell.failure);
        values.append(value);
    }
    QJsonObject line{{"time_utc", sample.timeUtc.toString(Qt::ISODateWithMs)},
                     {"elapsed_ms", sample.elapsedMs},
                     {"tick", sample.tick},
                     {"gap", sample.gap},
                     {"values", values}};
    // The status key is always present, as an empty string when the sample gives no reasons.
    line.insert("status", sample.Reasons().join(QStringLiteral("; ")));
    // Compact output keeps each tick to a single line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact);
}

// An empty intervalMs means no --interval was given, so Plan can fall back. An empty csv means no
// recording.
struct WatchOptions {
    std::optional<qint64> intervalMs;
    Monitoring::RunLimits limits;
    QString csv;
};

// The usage error's text, or nothing when the options fit.
std::optional<QString> ReadOptions(const CommandLine& commandLine, WatchOptions* options) {
    if (const auto text = commandLine.Value("interval")) {
        // The interval is bounded from 0 up to 86400000 ms, which is one day.
        const auto number = CliOptions::Number(*text, 0, 86400000);
        if (!number)
            return QStringLiteral("--interval takes milliseconds, 0 to 86400000");
        options->intervalMs = *number;
    }
    const auto samples = commandLine.Value("samples");
    const auto duration = commandLine.Value("duration");
    // The two limits are rejected together before either is read.
    if (samples && duration)
        return QStringLiteral("--samples and --duration exclude each other");
    if (samples) {
        const auto number = CliOptions::Number(*samples, 1, 2147483647);
        if (!number)
            return QStringLiteral("--samples takes a count from 1");
        options->limits.samples = *number;
    }
    if (duration) {
        bool ok = false;
        const double seconds = duration->toDouble(&ok);
        // !(seconds > 0) also rejects NaN. The top bound is 31536000 s, which is 365 days. For
        // example, 2.5 becomes llround(2500.0) = 2500 ms.
        if (!ok || !(seconds > 0) || seconds > 31536000)
            return QStringLiteral("--duration takes seconds, more than 0");
        options->limits.durationMs = static_cast<qint64>(std::llround(seconds * 1000));
    }
    // Without --csv, this is an empty string, which OpenRecording takes as "no recording".
    options->csv = commandLine.Value("csv").value_or(QString());
    return std::nullopt;
}

// Takes the start time, interval and totals from the sampler when it is called, so calling it
// again at the end picks up the final counts.
Monitoring::RecordingFacts Facts(const Monitoring::Sampler& sampler) {
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    Monitoring::RecordingFacts facts;
    facts.model = device.GetAbout().GetProductName();
    facts.identification = DeviceReport::IdentificationText(device);
    facts.port = settings.portName;
    facts.settings = CliOptions::LineText(settings);
    facts.intervalMs = sampler.IntervalMs();
    for (const RegisterIdentification& item : sampler.Registers())
        facts.registers << item.GetUniqueIdentifier();
    facts.startUtc = sampler.StartUtc();
    facts.counts = sampler.Totals();
    return facts;
}

// The registers to watch (the named ones, else the monitoring list) and the interval (the one
// given, else the description's). Returns 0, or the exit status after printing why.
int Plan(const CliOptions::LineOptions& line, const QStringList& named, const WatchOptions& options,
         RegisterIdentifications* registers, qint64* interval) {
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    // A nonzero status from NamedRegisters has already been printed and is passed on as it is.
    if (const int status = DeviceConnection::NamedRegisters(Command, line, named, registers))
        return status;
    *interval = options.intervalMs.value_or(DefaultIntervalMs);
    try {
        // When no registers are named, the monitoring list stands in. An exception from reading it
        // is caught below.
        if (registers->empty())
            *registers = Monitoring::Sampler::MonitoringList();
        if (!options.intervalMs) {
            const qint64 described = Monitoring::Sampler::MonitoringInterval();
            // NoRefreshInterval marks a description without a refresh interval, so the default of
            // 1000 ms stays.
            if (described != MonitoringScreen::NoRefreshInterval)
                *interval = described;
        }
    } catch (const std::exception& error) {
        return CliSession::Fail(Command, line,
                                QStringLiteral("the monitoring list: ") +
                                    QString::fromUtf8(error.what()));
    }
    // Still empty after the fallback means there is nothing to watch, which ends with status 2.
    if (registers->empty())
        return CliSession::Fail(
            Command, line,
            QStringLiteral("%1 has no monitoring list to watch: name the registers")
                .arg(device.GetAbout().GetProductName()),
            2);
    return 0;
}

// One watch of planned registers: the ticks printed and, with --csv, recorded.
class Watcher {
public:
    // line_ and options_ are references and must outlive the Watcher, while the registers are held
    // by value. Watch calls OpenRecording, PrintHeads, Run and then Finish, in that order.
    Watcher(const CliOptions::LineOptions& line, const WatchOptions& options,
            const RegisterIdentifications& registers, qint64 interval)
        : line_(line), options_(options), registers_(registers), sampler_(registers, interval) {}

    // 0, or the exit status after printing why the recording cannot be made.
    int OpenRecording() {
        // Without --csv, recording_ stays null, and every later use checks it.
        if (options_.csv.isEmpty())
            return 0;
        recording_ = std::make_unique<Monitoring::Recording>(options_.csv);
        // A file that cannot be opened ends the run with status 2, before any head or tick is
        // printed.
        if (!recording_->Open(registers_))
            return CliSession::Fail(Command, line_, recording_->Error(), 2);
        return 0;
    }

    void PrintHeads() const {
        // JSON lines name each identifier themselves, so no head line is printed.
        if (line_.json)
            return;
        QStringList heads{QStringLiteral("time_utc")};
        for (const RegisterIdentification& item : registers_)
            heads << Monitoring::ColumnHead(item.GetUniqueIdentifier());
        heads << QStringLiteral("status");
        CliSession::Out() << heads.join(QLatin1Char('\t')) << Qt::endl;
    }

    // Ticks until the limits, a stop signal or a recording that fails end the watch.
    void Run() {
        // The handler is set before the run, so every tick passes through Show.
        sampler_.SetTickHandler([this](const Monitoring::Sample& sample) { Show(sample); });
        // The stop handlers live only inside Run. They are restored before Finish prints its
        // summary.
        StopSignals stopSignals;
        // The port stays open from tick to tick; it is closed when the watch ends.
        Ccommunicationcontroller::PortSession session;
        try {
            Monitoring::Run(
                sampler_, options_.limits,
                [this] { return stopRequested != 0 || !recordingError_.isEmpty(); }, SleepUntil);
        } catch (const std::exception& error) {
            // An exception ends the run and is reported by Finish, which then returns 1.
            recordingError_ = QString::fromUtf8(error.what());
        }
    }

    // Closes the recording, prints the summary and returns the exit status.
    int Finish() {
        // Closing only when the recording is open avoids a second Close. A failed close counts as
        // a recording error.
        if (recording_ && recording_->IsOpen() && !recording_->Close())
            recordingError_ = recording_->Error();
        // The description is rewritten with the end time and final totals, but only if it was
        // first written at a tick.
        if (recording_ && factsWritten_) {
            Monitoring::RecordingFacts facts = Facts(sampler_);
            facts.endUtc = QDateTime::currentDateTimeUtc();
            QString error;
            if (!Monitoring::WriteFacts(options_.csv, facts, &error))
                CliSession::Err() << "brevlo-cli watch: " << Monitoring::FactsPath(options_.csv)
                                  << ": " << error << Qt::endl;
        }
        const Monitoring::Counts& counts = sampler_.Totals();
        // The summary goes to standard error, so standard output holds only the tick lines.
        CliSession::Err() << "brevlo-cli watch: " << counts.ticks << " ticks, " << counts.gaps
                          << " gaps, " << counts.failedReads << " failed reads";
        if (recording_)
            CliSession::Err() << "; " << recording_->Rows() << " rows in " << options_.csv;
        CliSession::Err() << Qt::endl;
        if (!recordingError_.isEmpty()) {
            CliSession::Err() << "brevlo-cli watch: " << recordingError_ << Qt::endl;
            return 1;
        }
        // Status 1 only when there were ticks and none of them had a value. A watch with no ticks
        // ends with 0.
        return counts.ticks > 0 && counts.ticksWithValues == 0 ? 1 : 0;
    }

private:
    // The line is printed before it is recorded, so a failed append still shows the tick.
    void Show(const Monitoring::Sample& sample) {
        if (line_.json)
            CliSession::Out() << QString::fromUtf8(JsonLine(sample, registers_)) << Qt::endl;
        else
            CliSession::Out() << TableLine(sample) << Qt::endl;
        if (recording_ && recording_->IsOpen() && !recording_->Append(sample))
            recordingError_ = recording_->Error();
        // factsWritten_ stays false after a failure, so the description is tried again on every
        // later tick.
        if (recording_ && !factsWritten_) {
            // Once the start is known: the description then holds it even after a kill.
            QString error;
            factsWritten_ = Monitoring::WriteFacts(options_.csv, Facts(sampler_), &error);
            if (!factsWritten_)
                CliSession::Err() << "brevlo-cli watch: " << Monitoring::FactsPath(options_.csv)
                                  << ": " << error << Qt::endl;
        }
    }

    const CliOptions::LineOptions& line_;
    const WatchOptions& options_;
    const RegisterIdentifications registers_;
    Monitoring::Sampler sampler_;
    std::unique_ptr<Monitoring::Recording> recording_;
    QString recordingError_;
    // Set by the first successful WriteFacts. Finish uses it to decide whether to rewrite the
    // description.
    bool factsWritten_ = false;
};

// Options are checked before the port is opened, so a usage error never touches the device.
int Watch(const CommandLine& commandLine) {
    const CliOptions::LineOptions& line = commandLine.Line();
    WatchOptions options;
    if (const auto error = ReadOptions(commandLine, &options))
        return commandLine.UsageError(*error);
    if (const int status = DeviceConnection::OpenAndIdentify(Command, line))
        return status;
    RegisterIdentifications registers;
    qint64 interval = 0;
    if (const int status = Plan(line, commandLine.Operands(), options, &registers, &interval))
        return status;
    Watcher watcher(line, options, registers, interval);
    if (const int status = watcher.OpenRecording())
        return status;
    // The heads come after OpenRecording, so a recording that cannot be opened leaves standard
    // output empty.
    watcher.PrintHeads();
    watcher.Run();
    return watcher.Finish();
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [ID...]"),
    QStringLiteral("identify the device on the line and read the registers ID... (without IDs "
                   "the monitoring list) on a fixed tick grid: a line per tick, gaps and failed "
                   "reads with their reasons; --csv records the ticks in a file that a crash "
                   "cannot spoil. Ctrl-C ends it with a summary on standard error"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"interval"}, "MS",
                             "Milliseconds from tick to tick; 0 reads as fast as the line "
                             "allows (default: the description's refresh interval).");
        commandLine.AddValue({"samples"}, "N", "End after N ticks, gaps included.");
        commandLine.AddValue({"duration"}, "S", "End after S seconds.");
        commandLine.AddValue({"csv"}, "FILE",
                             "Record the ticks in FILE (replaced), described in FILE.ini.");
        commandLine.AddOperand("ID", "A register of the device's description.", "[ID...]");
        // Statuses 1 and 2 here match the values returned by Finish, Plan and OpenRecording.
        commandLine.SetExitStatus(
            QStringLiteral("Exit status: 0 when it ran, 1 when every tick failed or the recording "
                           "could not be written, 2 for a usage error or a port that could not "
                           "be opened."));
    },
    Watch,
});

} // namespace
