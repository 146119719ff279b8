// brevlo-cli link-check: a few read requests through the ordinary link, watched on the line,
// to tell whether the adapter echoes requests, how long the device takes to answer, and which
// TIMEOUT would suit the line.
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "RecordingSerialPort.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/CommunicationFailure.h"
#include "communication/LineSettingTables.h"
#include "communication/LinkTiming.h"
#include "communication/Modbus.h"
#include "communication/ModbusCrc.h"
#include "communication/ModbusFrame.h"
#include "communication/NetworkAddress.h"
#include "communication/NetworkPort.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// After an attempt without an answer the link waits for the line to be quiet for a whole wait,
// so that a late answer cannot be taken for the next request's.
int SilentLineMs(const LinkTiming::Row& row, int timeoutMs) {
    return std::max(row.constantMs + timeoutMs, 10);
}

QString EchoSettingName(int setting) {
    switch (setting) {
    case 1:
        return QStringLiteral("On (1)");
    case 2:
        return QStringLiteral("Off (2)");
    default:
        return QStringLiteral("Auto (0)");
    }
}

// The reason a forced echo setting would give on this line; empty when it fits.
QString EchoContradiction(int setting, bool lineEchoes, bool measured) {
    if (!measured)
        return QString();
    if (setting == 2 && lineEchoes)
        return Ctranslationcontroller::GetString(TextId::EchoSeenThoughSetOff);
    if (setting == 1 && !lineEchoes)
        return Ctranslationcontroller::GetString(TextId::NoEchoThoughSetOn);
    return QString();
}

const QString Command = QStringLiteral("link-check");

// Long enough for any device worth configuring; a silent line costs three of these.
constexpr int DefaultListenMs = 1000;
// The answers the suggestion must cover, over the slowest answer seen: a loaded PC or a busy
// adapter can take that much longer.
constexpr double Margin = 2.0;
// The least TIMEOUT suggested, however fast the answers were.
constexpr int MinimumTimeoutMs = 20;

struct Target {
    quint16 address = 0;
    quint16 readCommand = 3;
    QString origin; // where the register comes from, for the report
};

// The identifier register of the model on the line when the search recognises it, otherwise of
// the first known model that has one: the search reads it first on every device.
std::optional<Target> IdentifierRegister() {
    std::vector<Device> candidates = Cdescriptionscontroller::ListDevices();
    if (Ccommunicationcontroller::IdentifyDevice([](StringsList::String, int) {}, 100) ==
        Ccommunicationcontroller::IdentificationOutcome::Found)
        candidates = {Cconfigurationcontroller::GetCurrentDevice()};
    for (const Device& device : candidates) {
        const QString name = device.GetRegisters().GetIdentification().GetDeviceIdentifier();
        const auto* physical =
            dynamic_cast<const PhysicalInformation*>(device.FindRegister(name)->GetInformation());
        if (!physical)
            continue;
        Target target;
        target.address = physical->GetAddress();
        for (const ProtocolParametersPtr& protocol :
             device.GetCommunication().GetSupportedProtocols())
            if (const auto* modbus = dynamic_cast<const ModbusRTUParameters*>(protocol.get())) {
                target.readCommand = static_cast<quint16>(modbus->GetDefaultReadCommand());
                break;
            }
        target.origin = device.GetAbout().GetProductName() + QLatin1Char(' ') + name;
        return target;
    }
    return std::nullopt;
}

double Milliseconds(RecordingSerialPort::Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct RequestResult {
    bool answered = false;
    int attempts = 0;
    bool echo = false;
    double roundTripMs = 0;  // from the first byte sent to the end of the answer
    double answerWaitMs = 0; // from the end of the request to the end of the answer
    // From the end of the request (or of its echo) to the first byte of the answer.
    double turnaroundMs = 0;
    double answerWireMs = 0; // the answer's own time on the wire
    QString failure;         // what the link saw when no intact answer came
};

bool BeginsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& start) {
    return !start.empty() && bytes.size() >= start.size() &&
           std::memcmp(bytes.data(), start.data(), start.size()) == 0;
}

RequestResult Analyse(bool answered, const std::vector<RecordingSerialPort::Exchange>& exchanges,
                      double msPerByte) {
    RequestResult result;
    result.answered = answered;
    result.attempts = int(exchanges.size());
    for (const auto& exchange : exchanges)
        if (BeginsWith(exchange.received, exchange.sent))
            result.echo = true;
    if (!answered || exchanges.empty())
        return result;
    const auto& last = exchanges.back();
    result.roundTripMs = Milliseconds(last.readEnded - last.writeStarted);
    result.answerWaitMs = Milliseconds(last.readEnded - last.readStarted);
    // The link reads on from the end of the echo, so the answer's wait starts with the read
    // that began after it; without an echo, with the first read (the request has left by then).
    const bool echoed = BeginsWith(last.received, last.sent);
    const size_t echoLength = echoed ? last.sent.size() : 0;
    auto answerStart = last.readStarted;
    for (const auto& read : last.reads)
        if (read.before >= echoLength) {
            answerStart = read.started;
            break;
        }
    const size_t answerBytes = last.received.size() - echoLength;
    result.answerWireMs = double(answerBytes) * msPerByte;
    result.turnaroundMs =
        std::max(0.0, Milliseconds(last.readEnded - answerStart) - result.answerWireMs);
    return result;
}

QString Number(double value) {
    return QString::number(value, 'f', 2);
}

int RoundUpToTen(double milliseconds) {
    return int(std::ceil(milliseconds / 10.0)) * 10;
}

struct CheckRequest {
    int requests = 0;
    int listenMs = 0;
    std::optional<QString> registerText;
};

// The options. Returns 0, or the exit status after the usage error.
int ParseRequest(const CommandLine& commandLine, CheckRequest* request) {
    const auto requestsText = commandLine.Value("requests");
    const auto listenText = commandLine.Value("listen");
    request->registerText = commandLine.Value("register");
    if (!commandLine.Operands().isEmpty())
        return commandLine.UsageError(
            QStringLiteral("unexpected \"%1\"").arg(commandLine.Operands().first()));
    const auto requests = CliOptions::Number(requestsText.value_or("5"), 1, 100);
    const auto listenMs =
        CliOptions::Number(listenText.value_or(QString::number(DefaultListenMs)), 0, 30000);
    if (!requests)
        return commandLine.UsageError(QStringLiteral("--requests takes 1 to 100"));
    if (!listenMs)
        return commandLine.UsageError(QStringLiteral("--listen takes 0 to 30000"));
    request->requests = *requests;
    request->listenMs = *listenMs;
    return 0;
}

// The register to read: --register, else the identifier register. Returns 0, or the exit status
// after printing why there is none.
int ChooseTarget(const CliOptions::LineOptions& options, const std::optional<QString>& registerText,
                 Target* target) {
    if (registerText) {
        const auto address = CliOptions::Number(*registerText, 0, 65535);
        if (!address)
            return CliSession::Fail(Command, options, QStringLiteral("--register takes an address"),
                                    2);
        *target = Target{quint16(*address), 3, QStringLiteral("--register")};
        return 0;
    }
    const std::optional<Target> identifier = IdentifierRegister();
    if (!identifier)
        return CliSession::Fail(Command, options,
                                QStringLiteral("no known model names a register to read: "
                                               "give --register ADDR"),
                                2);
    *target = *identifier;
    return 0;
}

// The line as the settings give it: its bit rate and a character's time on the wire.
struct Wire {
    uint32_t baudRate = 0;
    double msPerByte = 0;
    // A network port: the rate and the echo belong to the gateway's or server's serial side.
    std::optional<NetworkAddress::Kind> network;
};

Wire WireOf(const ConnectionSettings& settings) {
    const auto lineSettings = LineSettingTables::SettingsForIndices(
        settings.baudIndex, settings.dataBitsIndex, settings.parityIndex, settings.stopBits);
    const uint32_t baudRate = lineSettings ? lineSettings->baudRate : 0;
    // A character: start bit, data bits, parity bit, stop bits.
    const int bitsPerCharacter = lineSettings
                                     ? 1 + lineSettings->dataBits +
                                           (lineSettings->parity == SerialParity::None ? 0 : 1) +
                                           (lineSettings->twoStopBits ? 2 : 1)
                                     : 11;
    const auto network = NetworkAddress::Parse(settings.portName);
    return {baudRate, baudRate ? 1000.0 * bitsPerCharacter / baudRate : 0.0,
            network ? std::optional(network->kind) : std::nullopt};
}

// "serial", "modbus-tcp" or "rtu-over-tcp", for --json.
QString PortKindName(const Wire& wire) {
    if (!wire.network)
        return QStringLiteral("serial");
    return *wire.network == NetworkAddress::Kind::ModbusTcp ? QStringLiteral("modbus-tcp")
                                                            : QStringLiteral("rtu-over-tcp");
}

// What the first line says of the line: the bit rate of a serial line; over the network, whose
// line settings count (the rate still sets the link's waits for an RTU server's answers).
QString LineText(const Wire& wire) {
    if (!wire.network)
        return QStringLiteral("%1 bit/s").arg(wire.baudRate);
    if (*wire.network == NetworkAddress::Kind::ModbusTcp)
        return QStringLiteral("Modbus TCP (the gateway's line settings)");
    return QStringLiteral("RTU over TCP, waits as for %1 bit/s (the server's line settings)")
        .arg(wire.baudRate);
}

// Sends the requests, a line for each unless --json; stops after a first one without answer.
std::vector<RequestResult> SendRequests(ModbusRTUPort& port, RecordingSerialPort& line,
                                        const ConnectionSettings& settings, const Target& target,
                                        int requests, double msPerByte, bool json) {
    std::vector<RequestResult> results;
    for (int i = 0; i < requests; ++i) {
        quint16 word = 0;
        const bool answered =
            port.Request(quint16(settings.slaveAddress), target.readCommand, target.address, 1,
                         &word) == ModbusRTUPort::Outcome::Done;
        results.push_back(Analyse(answered, line.TakeExchanges(), msPerByte));
        if (!answered)
            results.back().failure =
                CommunicationFailure::OfRequest(port, settings.slaveAddress).Text();
        const RequestResult& result = results.back();
        if (!json) {
            CliSession::Out() << "request " << i + 1 << ": ";
            if (result.answered)
                CliSession::Out() << "answer after " << Number(result.roundTripMs)
                                  << " ms, turnaround " << Number(result.turnaroundMs) << " ms";
            else
                CliSession::Out() << "no intact answer: " << result.failure;
            CliSession::Out() << " (" << result.attempts
                              << (result.attempts == 1 ? " attempt" : " attempts")
                              << (result.echo ? ", request echoed" : "") << ")" << Qt::endl;
        }
        // A line that gives nothing at all will not start to: spare the user the wait.
        if (!result.answered && i == 0)
            break;
    }
    return results;
}

// The requests taken together.
struct Figures {
    QJsonArray requestsJson;
    int sent = 0;
    int answered = 0;
    bool echo = false;
    double minimum = 0, maximum = 0, total = 0, longestWait = 0;
    double shortestTurnaround = 0, longestTurnaround = 0, longestAnswer = 0;
};

Figures Summarise(const std::vector<RequestResult>& results) {
    Figures figures;
    figures.sent = int(results.size());
    for (const RequestResult& result : results) {
        figures.requestsJson.append(QJsonObject{{"answered", result.answered},
                                                {"attempts", result.attempts},
                                                {"echo", result.echo},
                                                {"roundTripMs", result.roundTripMs},
                                                {"answerWaitMs", result.answerWaitMs},
                                                {"turnaroundMs", result.turnaroundMs},
                                                {"failure", result.failure}});
        figures.echo = figures.echo || result.echo;
        if (!result.answered)
            continue;
        const bool first = figures.answered == 0;
        figures.minimum =
            first ? result.roundTripMs : std::min(figures.minimum, result.roundTripMs);
        figures.maximum = std::max(figures.maximum, result.roundTripMs);
        figures.longestWait = std::max(figures.longestWait, result.answerWaitMs);
        figures.shortestTurnaround =
            first ? result.turnaroundMs : std::min(figures.shortestTurnaround, result.turnaroundMs);
        figures.longestTurnaround = std::max(figures.longestTurnaround, result.turnaroundMs);
        figures.longestAnswer =
            std::max(figures.longestAnswer, result.turnaroundMs + result.answerWireMs);
        figures.total += result.roundTripMs;
        ++figures.answered;
    }
    return figures;
}

// What the check asked of the line.
struct Probe {
    ConnectionSettings settings;
    Wire wire;
    Target target;
    int requested = 0;
    int listen = 0; // how long each attempt listened for an answer
};

// What the check found, with what the link and TIMEOUT make of it.
struct Findings {
    Probe probe;
    Figures figures;
    bool allAnswered = false;
    LinkTiming::Row row{};
    int linkWaitMs = 0;
    int neededMs = -1;
    int suggestedMs = -1;
    QString echoContradiction;
};

Findings Assess(const Probe& probe, const std::vector<RequestResult>& results) {
    Findings findings;
    findings.probe = probe;
    findings.figures = Summarise(results);
    const Figures& figures = findings.figures;
    findings.allAnswered = figures.answered == figures.sent && figures.answered == probe.requested;
    // What the link waits for one such answer by itself, before TIMEOUT is added.
    findings.row = LinkTiming::ForBaudRate(probe.wire.baudRate);
    const size_t asked = ModbusFrame::ExpectedResponseLength(probe.target.readCommand, 1) +
                         ModbusRTUPort::EchoAllowance;
    findings.linkWaitMs = findings.row.perByteMs * int(asked) + findings.row.constantMs;
    // After the request (or its echo) the answer must begin and end within TIMEOUT: the link's
    // own allowance is left aside, a USB adapter can use it up. The suggestion doubles the
    // slowest answer and is never 0 ms: a device that answered at once may not always.
    if (figures.answered) {
        findings.neededMs = int(std::ceil(figures.longestAnswer));
        findings.suggestedMs =
            std::max(MinimumTimeoutMs, RoundUpToTen(figures.longestAnswer * Margin));
    }
    // What the setting says beside what the line did: a forced setting that the line
    // contradicts makes every operation fail (or, for a write, mislead).
    findings.echoContradiction =
        EchoContradiction(probe.settings.echo, figures.echo, !results.empty());
    return findings;
}

QJsonObject Document(const Findings& findings) {
    const Figures& figures = findings.figures;
    QJsonObject document{{"ok", findings.allAnswered},
                         {"port", findings.probe.settings.portName},
                         {"baudRate", int(findings.probe.wire.baudRate)},
                         {"portKind", PortKindName(findings.probe.wire)},
                         {"slaveAddress", findings.probe.settings.slaveAddress},
                         {"register", findings.probe.target.address},
                         {"readCommand", findings.probe.target.readCommand},
                         {"requests", figures.requestsJson},
                         {"answered", figures.answered},
                         {"timeoutMs", findings.probe.settings.timeout},
                         {"linkWaitMs", findings.linkWaitMs},
                         {"echo", figures.echo},
                         {"echoSetting", findings.probe.settings.echo}};
    if (!findings.echoContradiction.isEmpty())
        document.insert("echoSettingContradicted", findings.echoContradiction);
    if (!findings.allAnswered) {
        document.insert("error", QStringLiteral("%1 of %2 requests answered")
                                     .arg(figures.answered)
                                     .arg(findings.probe.requested));
    }
    if (figures.answered) {
        document.insert("roundTripMs", QJsonObject{{"minimum", figures.minimum},
                                                   {"average", figures.total / figures.answered},
                                                   {"maximum", figures.maximum}});
        document.insert("turnaroundMs", QJsonObject{{"minimum", figures.shortestTurnaround},
                                                    {"maximum", figures.longestTurnaround}});
        document.insert("neededTimeoutMs", findings.neededMs);
        document.insert("suggestedTimeoutMs", findings.suggestedMs);
    }
    return document;
}

// No answer at all: what to look at. Returns the exit status.
int PrintSilence(const Findings& findings) {
    QTextStream& out = CliSession::Out();
    if (findings.probe.wire.network)
        out << "the device did not answer: check the slave address (the unit identifier), "
               "the port's kind (tcp:// for a Modbus TCP gateway, rtu+tcp:// for a serial "
               "device server) and the gateway's own line settings"
            << CliSession::Tried() << Qt::endl;
    else if (findings.figures.echo)
        out << "adapter echoes requests: yes; no answer followed the echo within "
            << findings.linkWaitMs + findings.probe.listen
            << " ms: check the line settings (bit rate, parity, stop bits) and the slave "
               "address; the adapter hears the requests, the device does not answer them"
            << Qt::endl;
    else
        out << "the device did not answer: check the port, the line settings (bit rate, "
               "parity, stop bits) and the slave address"
            << CliSession::Tried() << Qt::endl;
    return 1;
}

// The figures and the TIMEOUT they call for. Returns the exit status.
int PrintFindings(const Findings& findings) {
    const Figures& figures = findings.figures;
    const ConnectionSettings& settings = findings.probe.settings;
    if (!figures.answered)
        return PrintSilence(findings);
    QTextStream& out = CliSession::Out();
    // Modbus TCP has no echo and no wire time to take off: its round trip is all there is.
    const bool modbusTcp = findings.probe.wire.network == NetworkAddress::Kind::ModbusTcp;
    if (!modbusTcp) {
        out << "adapter echoes requests: " << (figures.echo ? "yes" : "no") << "; ECHO is "
            << EchoSettingName(settings.echo) << Qt::endl;
        if (!findings.echoContradiction.isEmpty())
            out << findings.echoContradiction << Qt::endl;
        out << "turnaround (end of the request" << (figures.echo ? " and its echo" : "")
            << " to the answer): minimum " << Number(figures.shortestTurnaround) << " ms, maximum "
            << Number(figures.longestTurnaround) << " ms" << Qt::endl;
    }
    out << "round trip: minimum " << Number(figures.minimum) << " ms, average "
        << Number(figures.total / figures.answered) << " ms, maximum " << Number(figures.maximum)
        << " ms (" << figures.answered << " of " << figures.sent << " answered)" << Qt::endl;
    out << "the link waits " << findings.linkWaitMs << " ms for such an answer, plus TIMEOUT (now "
        << settings.timeout << " ms)" << Qt::endl;
    out << "TIMEOUT needed: at least " << findings.neededMs
        << " ms; suggested: " << findings.suggestedMs
        << " ms (twice the slowest turnaround and answer); a silent device then costs "
        << ModbusRTUPort::Attempts * (findings.linkWaitMs + findings.suggestedMs +
                                      SilentLineMs(findings.row, findings.suggestedMs))
        << " ms per request" << Qt::endl;
    if (settings.timeout < findings.neededMs) {
        ModbusRTUPort::LateAnswer late;
        late.slave = settings.slaveAddress;
        late.turnaroundMs = findings.neededMs;
        late.timeoutMs = settings.timeout;
        out << CommunicationFailure::LateAnswerText(late) << Qt::endl;
        out << "TIMEOUT " << settings.timeout << " ms is too short for this line" << Qt::endl;
    }
    return findings.allAnswered ? 0 : 1;
}

int Check(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    CheckRequest request;
    if (const int status = ParseRequest(commandLine, &request))
        return status;
    if (const int status = CliSession::Start(Command, options))
        return status;
    Target target;
    if (const int status = ChooseTarget(options, request.registerText, &target))
        return status;

    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    auto recording = std::make_unique<RecordingSerialPort>(PortForName(settings.portName));
    RecordingSerialPort* line = recording.get();
    ModbusRTUPort port(std::move(recording));
    // Listen long enough to see slow answers; the suggestion below is what the line needs.
    const int listen = std::max(settings.timeout, request.listenMs);
    // The echo is what this command looks for: it is learnt afresh, whatever the settings say.
    port.SetEchoMode(ModbusRTUPort::EchoMode::Auto);
    const ModbusRTUPort::OpenOutcome opened =
        port.Open(settings.portName, settings.baudIndex, settings.dataBitsIndex,
                  settings.parityIndex, settings.stopBits, listen);
    if (opened != ModbusRTUPort::OpenOutcome::Opened)
        return CliSession::FailOnLine(
            Command, options, CommunicationFailure::OfOpen(port, opened, settings.portName).Text(),
            2);

    const Wire wire = WireOf(settings);
    if (!options.json)
        CliSession::Out() << "port " << settings.portName << ", " << LineText(wire) << ", slave "
                          << settings.slaveAddress << "; reading register " << target.address
                          << " (code " << target.readCommand << ", " << target.origin << ")"
                          << Qt::endl;
    const std::vector<RequestResult> results =
        SendRequests(port, *line, settings, target, request.requests, wire.msPerByte, options.json);
    (void)port.Close(); // the figures are taken; a failed close changes none of them

    const Findings findings = Assess({settings, wire, target, request.requests, listen}, results);
    if (options.json) {
        CliSession::PrintJson(Document(findings));
        return findings.allAnswered ? 0 : 1;
    }
    return PrintFindings(findings);
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--requests N] [--register ADDR] [--listen MS]"),
    QStringLiteral("send a few read requests (default 5) and report whether the adapter echoes "
                   "them, the round trip of each, and the TIMEOUT that suits the line"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"requests"}, "N", "How many requests to send, 1 to 100 (5).");
        commandLine.AddValue({"register"}, "ADDR",
                             "The register to read, instead of the identifier register.");
        commandLine.AddValue({"listen"}, "MS", "How long to listen for each answer (1000).");
    },
    Check,
});

} // namespace
