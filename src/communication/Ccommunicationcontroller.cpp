#include "communication/Ccommunicationcontroller.h"

#include "communication/DevicePassword.h"
#include "communication/LinkTrace.h"
#include "communication/NetworkAddress.h"
#include "communication/ScreenReading.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "logic/Cregisterslogiccontroller.h"
#include "records/AuditTrail.h"

#include <QElapsedTimer>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>

namespace {

using Cregisterslogiccontroller::RawValue;

Ccommunicationcontroller::SerialPortFactory portFactory;
CommunicationFailure lastFailure;

// What the device on the line is known to hold: the values read from it or written to it since
// the current device or the line (port, slave address) last changed. The audit trail's old
// values come from here, so that a value the store holds for another reason (a file's, the
// user's) is never taken for the device's.
struct KnownValues {
    QString port;
    int slave = 0;
    std::map<QString, RawValue> values;
};
KnownValues known;

std::map<QString, RawValue>& KnownOn(const ConnectionSettings& settings) {
    if (settings.portName != known.port || settings.slaveAddress != known.slave)
        known = {settings.portName, settings.slaveAddress, {}};
    return known.values;
}

std::unique_ptr<ModbusRTUPort> NewLink() {
    if (portFactory)
        return std::make_unique<ModbusRTUPort>(portFactory());
    return std::make_unique<ModbusRTUPort>(); // the port kind follows the port name
}

QString Text(StringsList::String id) {
    return Ctranslationcontroller::GetString(id);
}

void LogText(StringsList::String id) {
    Clogcontroller::Log(Text(id));
}

void LogWithPort(StringsList::String id, const QString& portName) {
    Clogcontroller::Log(TextPlaces::Fill(Text(id), {{QStringLiteral("[PARAM]"), portName}}));
}

ModbusRTUPort::EchoMode EchoModeOf(int setting) {
    switch (setting) {
    case 1:
        return ModbusRTUPort::EchoMode::On;
    case 2:
        return ModbusRTUPort::EchoMode::Off;
    default:
        return ModbusRTUPort::EchoMode::Auto;
    }
}

// Opens the link; on failure the reason is kept for LastFailure.
ModbusRTUPort::OpenOutcome OpenWith(ModbusRTUPort& link, const ConnectionSettings& settings) {
    lastFailure = {};
    link.SetEchoMode(EchoModeOf(settings.echo));
    const ModbusRTUPort::OpenOutcome result =
        link.Open(settings.portName, settings.baudIndex, settings.dataBitsIndex,
                  settings.parityIndex, settings.stopBits, settings.timeout);
    if (result != ModbusRTUPort::OpenOutcome::Opened)
        lastFailure = CommunicationFailure::OfOpen(link, result, settings.portName);
    return result;
}

// The request's frames for the log, when the settings ask for them and nobody else traces the
// line. They are logged once the request is over: a log line lets the window handle events,
// which must not happen in the middle of an exchange.
class LogTrace {
public:
    LogTrace() {
        if (!Cconfigurationcontroller::GetTraceInLog() || LinkTrace::IsActive())
            return;
        active_ = true;
        clock_.start();
        LinkTrace::SetSink([this](LinkTrace::Direction direction, const QString& hex) {
            lines_ << QStringLiteral("%1 ms ").arg(double(clock_.nsecsElapsed()) / 1e6, 0, 'f', 3) +
                          LinkTrace::Text(direction, hex);
        });
    }
    ~LogTrace() {
        if (!active_)
            return;
        LinkTrace::SetSink(nullptr);
        for (const QString& line : lines_)
            Clogcontroller::Log(line);
    }
    LogTrace(const LogTrace&) = delete;
    LogTrace& operator=(const LogTrace&) = delete;

private:
    bool active_ = false;
    QElapsedTimer clock_;
    QStringList lines_;
};

// One request; on failure the reason is kept for LastFailure.
bool Send(ModbusRTUPort& link, quint16 slave, quint16 command, quint16 address, quint16* word) {
    LogTrace trace;
    const bool done =
        link.Request(slave, command, address, 1, word) == ModbusRTUPort::Outcome::Done;
    // The link now waits longer on this port; the user should still hear that TIMEOUT is short.
    if (const auto late = link.TakeLateAnswer())
        Clogcontroller::Log(CommunicationFailure::LateAnswerText(*late));
    if (!done)
        lastFailure = CommunicationFailure::OfRequest(link, slave);
    return done;
}

// The read and write commands of the description's first Modbus RTU parameters; 3 and 6
// without such an entry.
std::pair<quint16, quint16> Commands(const Device& device) {
    for (const ProtocolParametersPtr& protocol :
         device.GetCommunication().GetSupportedProtocols()) {
        if (const auto* modbus = dynamic_cast<const ModbusRTUParameters*>(protocol.get()))
            return {static_cast<quint16>(modbus->GetDefaultReadCommand()),
                    static_cast<quint16>(modbus->GetDefaultWriteCommand())};
    }
    return {3, 6};
}

const PhysicalInformation* Physical(const RegisterPtr& reg) {
    return dynamic_cast<const PhysicalInformation*>(reg->GetInformation());
}

bool IsPasswordRegister(const Device& device, const RegisterPtr& reg) {
    const QString& name = device.GetRegisters().GetProtection().GetPersonalization();
    return reg->GetInformation() && !name.isEmpty() && reg->GetUniqueIdentifier() == name;
}

// The device password as a number. An empty text or one that is no decimal number has none:
// there is then no password to show for the register or to present to the device.
std::optional<qint64> PasswordNumber() {
    bool isNumber = false;
    const qint64 value = Cconfigurationcontroller::GetDevicePassword().toLongLong(&isNumber, 10);
    if (!isNumber)
        return std::nullopt;
    return value;
}

// The register that takes the current password before a change (Autentication).
const PhysicalInformation* UnlockRegister(const Device& device) {
    return Physical(device.FindRegister(device.GetRegisters().GetProtection().GetAutentication()));
}

bool FitsRegister(qint64 value) {
    return value >= -32768 && value <= 65535;
}

// Everything a write would send is checked before the port is opened, so that a refused list
// leaves the device untouched.
bool WriteListIsSendable(const Device& device, const RegisterIdentifications& registers,
                         const std::vector<qint64>& values) {
    if (values.size() != registers.size())
        return false;
    for (size_t i = 0; i < registers.size(); ++i) {
        const RegisterPtr reg = device.FindRegister(registers[i].GetUniqueIdentifier());
        const bool password = IsPasswordRegister(device, reg);
        if ((password || Physical(reg)) && !FitsRegister(values[i]))
            return false;
        // The change needs the current password and a register to present it to.
        if (password && (!PasswordNumber() || !UnlockRegister(device)))
            return false;
    }
    return true;
}

// The request's result for the log line, as the number users and older logs know (0 done,
// 1 failed), followed by what the link saw when it failed: the number alone does not tell
// silence from a bad CRC or a refusal.
QString ResultText(const ModbusRTUPort& link, quint16 slave, bool done) {
    if (done)
        return QStringLiteral("0");
    return QStringLiteral("1 (") + CommunicationFailure::OfRequest(link, slave).Text() +
           QLatin1Char(')');
}

// Returns false at the first register that cannot be read; the values read are handed back
// only when every register was handled.
bool ReadLoop(ModbusRTUPort& link, const Device& device, quint16 slave, quint16 command,
              const RegisterIdentifications& registers,
              std::vector<std::pair<QString, RawValue>>& values) {
    for (const RegisterIdentification& item : registers) {
        const RegisterPtr reg = device.FindRegister(item.GetUniqueIdentifier());
        if (IsPasswordRegister(device, reg)) {
            if (const auto password = PasswordNumber())
                values.emplace_back(item.GetUniqueIdentifier(), *password);
            continue;
        }
        const PhysicalInformation* physical = Physical(reg);
        if (!physical)
            continue;
        Clogcontroller::Log(Text(TextId::LogReadingRegister) + physical->GetMnemonic());
        quint16 word = 0;
        const bool done = Send(link, slave, command, physical->GetAddress(), &word);
        const qint16 value = static_cast<qint16>(word);
        Clogcontroller::Log(Text(TextId::LogValueRead) + QString::number(value) +
                            QStringLiteral(". ") + Text(TextId::LogReadResult) +
                            ResultText(link, slave, done));
        if (!done)
            return false;
        values.emplace_back(item.GetUniqueIdentifier(), value);
    }
    return true;
}

// The audit trail's side of one write operation: a line per register once its result is known,
// with the value the device was known to hold before.
class WriteAudit {
public:
    WriteAudit(const Device& device, const ConnectionSettings& settings)
        : device_(device), known_(KnownOn(settings)) {
        entry_.port = settings.portName;
        entry_.slave = settings.slaveAddress;
        entry_.model = device.GetAbout().GetProductName();
        entry_.serial = SerialText();
    }

    // After the register's request (or the password change) is over; done tells its result,
    // lastFailure why it failed.
    void Record(const QString& identifier, bool password, qint64 value, bool done) {
        AuditTrail::Entry entry = entry_;
        entry.time = QDateTime::currentDateTimeUtc();
        entry.identifier = identifier;
        if (password) {
            // Neither the password presented nor the new one is written in clear.
            entry.oldText = entry.oldRaw = entry.newText = entry.newRaw = DevicePassword::Masked();
        } else {
            if (const auto old = Old(identifier)) {
                entry.oldRaw = QString::number(*old);
                entry.oldText = ScreenReading::TextOf(identifier, *old);
            }
            entry.newRaw = QString::number(value);
            entry.newText = ScreenReading::TextOf(identifier, value);
        }
        entry.outcome = AuditOutcome(done);
        entry.exceptionCode = done ? 0 : lastFailure.exceptionCode;
        AuditTrail::Record(entry);
        if (done && !password)
            known_[identifier] = value;
        else
            known_.erase(identifier);
    }

private:
    // The value read (or written) before, when the store still holds it: a value the store
    // lost (an after-write rule) or holds for the user is not the device's.
    [[nodiscard]] std::optional<RawValue> Old(const QString& identifier) const {
        const auto found = known_.find(identifier);
        if (found == known_.end() ||
            Cregisterslogiccontroller::GetCachedValue(identifier) != found->second)
            return std::nullopt;
        return found->second;
    }

    static AuditTrail::Outcome AuditOutcome(bool done) {
        if (done)
            return AuditTrail::Outcome::Done;
        switch (lastFailure.kind) {
        case CommunicationFailure::Kind::Exception:
            return AuditTrail::Outcome::Refused;
        case CommunicationFailure::Kind::NoAnswer:
            return AuditTrail::Outcome::NoAnswer;
        default:
            return AuditTrail::Outcome::NotVerified;
        }
    }

    // The display text of the register named as the unit's serial, when it was read before.
    [[nodiscard]] QString SerialText() const {
        const QString identifier = AuditTrail::SerialRegister();
        if (identifier.isEmpty())
            return QString();
        const RegisterPtr reg = device_.FindRegister(identifier);
        if (!reg->GetInformation())
            return QString();
        RegisterIdentifications parts{RegisterIdentification(identifier)};
        if (!Physical(reg))
            parts = Cregisterslogiccontroller::ExpandCompositions(parts);
        for (const RegisterIdentification& part : parts)
            if (!Old(part.GetUniqueIdentifier()))
                return QString();
        const RawValue value = Cregisterslogiccontroller::GetCachedValue(identifier);
        return value == Cregisterslogiccontroller::NoValue
                   ? QString()
                   : ScreenReading::TextOf(identifier, value);
    }

    const Device& device_;
    std::map<QString, RawValue>& known_;
    AuditTrail::Entry entry_;
};

bool WriteLoop(ModbusRTUPort& link, const Device& device, quint16 slave, quint16 command,
               const RegisterIdentifications& registers, const std::vector<qint64>& values,
               WriteAudit& audit) {
    for (size_t i = 0; i < registers.size(); ++i) {
        const RegisterPtr reg = device.FindRegister(registers[i].GetUniqueIdentifier());
        const qint64 value = values[i];
        const bool password = IsPasswordRegister(device, reg);
        const PhysicalInformation* physical = Physical(reg);
        const QString& identifier = registers[i].GetUniqueIdentifier();
        if (password && !Ccommunicationcontroller::ChangeDevicePassword(
                            static_cast<quint16>(value & 0xFFFF), link)) {
            audit.Record(identifier, true, value, false);
            return false;
        }
        if (!physical) {
            if (password)
                audit.Record(identifier, true, value, true);
            continue;
        }
        // The log never shows the password, not even the new one.
        const qint32 sent = static_cast<qint32>(value);
        const QString valueText = password ? DevicePassword::Masked() : QString::number(value);
        const QString sentText = password ? DevicePassword::Masked() : QString::number(sent);
        Clogcontroller::Log(Text(TextId::LogWritingRegister) + physical->GetMnemonic() +
                            Text(TextId::LogWithValue) + valueText);
        quint16 word = static_cast<quint16>(sent);
        // Sent with an ordinary write code, the new password is still a password in the trace.
        std::optional<LinkTrace::SecretValues> secret;
        if (password)
            secret.emplace();
        const bool done = Send(link, slave, command, physical->GetAddress(), &word);
        secret.reset();
        Clogcontroller::Log(Text(TextId::LogValueSent) + sentText + QStringLiteral(". ") +
                            Text(TextId::LogWriteResult) + ResultText(link, slave, done));
        audit.Record(identifier, password, value, done);
        if (!done)
            return false;
    }
    return true;
}

// Opens the link for a read or a write, with the steps in the log.
// Over a network port the log speaks of the connection, which has no line to set up.
bool OpenLogged(ModbusRTUPort& link, const ConnectionSettings& settings) {
    LogText(TextId::LogTakingSettings);
    const bool network = NetworkAddress::IsNetworkName(settings.portName);
    if (network) {
        LogWithPort(TextId::LogConnecting, settings.portName);
    } else {
        LogText(TextId::LogOpeningPort);
        LogText(TextId::LogSettingUpPort);
    }
    if (OpenWith(link, settings) != ModbusRTUPort::OpenOutcome::Opened)
        return false;
    if (network)
        LogWithPort(TextId::LogConnected, settings.portName);
    else
        LogText(TextId::LogPortOpen);
    return true;
}

// Closes the link after a read or a write: the operation's own failure comes before a failed
// close.
Ccommunicationcontroller::ResultCode CloseLogged(ModbusRTUPort& link, bool done,
                                                 Ccommunicationcontroller::ResultCode failure,
                                                 StringsList::String doneText) {
    const bool network = NetworkAddress::IsNetworkName(link.PortName());
    if (network)
        LogWithPort(TextId::LogDisconnecting, link.PortName());
    else
        LogText(TextId::LogClosingPort);
    const bool closed = link.Close() == ModbusRTUPort::Outcome::Done;
    if (!done)
        return failure;
    if (!closed)
        return Ccommunicationcontroller::ResultCode::PortNotClosed;
    if (network)
        LogWithPort(TextId::LogDisconnected, link.PortName());
    else
        LogText(TextId::LogPortClosed);
    LogText(doneText);
    return Ccommunicationcontroller::ResultCode::Success;
}

// The link a session keeps open between operations.
struct HeldLink {
    int sessions = 0;
    std::unique_ptr<ModbusRTUPort> link;
    ConnectionSettings settings;

    void Drop() {
        if (link)
            (void)link->Close();
        link.reset();
    }
} held;

// One operation's use of a link: its own, opened and closed for it, or the one a session holds.
class LinkUse {
public:
    bool Open(const ConnectionSettings& settings) {
        if (held.link && held.link->IsOpen() && held.settings == settings) {
            link_ = held.link.get();
            return true;
        }
        // Two links of ours on one port would lock each other out.
        held.Drop();
        own_ = NewLink();
        if (!OpenLogged(*own_, settings))
            return false;
        if (held.sessions > 0) {
            held.link = std::move(own_);
            held.settings = settings;
            link_ = held.link.get();
        } else {
            link_ = own_.get();
        }
        return true;
    }
    ModbusRTUPort& Link() { return *link_; }
    Ccommunicationcontroller::ResultCode
    Close(bool done, Ccommunicationcontroller::ResultCode failure, StringsList::String doneText) {
        if (link_ != held.link.get())
            return CloseLogged(*own_, done, failure, doneText);
        if (done) {
            LogText(doneText);
            return Ccommunicationcontroller::ResultCode::Success;
        }
        // After a failure the port is opened afresh, as without a session.
        const Ccommunicationcontroller::ResultCode code =
            CloseLogged(*held.link, done, failure, doneText);
        held.link.reset();
        return code;
    }

private:
    std::unique_ptr<ModbusRTUPort> own_;
    ModbusRTUPort* link_ = nullptr;
};

} // namespace

namespace Ccommunicationcontroller {

PortSession::PortSession() {
    ++held.sessions;
}

PortSession::~PortSession() {
    if (--held.sessions == 0)
        held.Drop();
}

ResultCode ReadRegisters(const RegisterIdentifications& registers) {
    lastFailure = {};
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    Clogcontroller::LogSeparator();
    LogText(TextId::LogReading);
    if (registers.empty()) {
        LogText(TextId::LogReadListEmpty);
        LogText(TextId::LogNothingToRead);
        return ResultCode::Success;
    }
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    LinkUse use;
    if (!use.Open(settings))
        return ResultCode::PortNotOpened;
    std::vector<std::pair<QString, RawValue>> values;
    const bool read = ReadLoop(use.Link(), device, static_cast<quint16>(settings.slaveAddress),
                               Commands(device).first, registers, values);
    if (read) {
        std::map<QString, RawValue>& onDevice = KnownOn(settings);
        for (const auto& [identifier, value] : values) {
            Cregisterslogiccontroller::SetCachedValue(identifier, value);
            if (!IsPasswordRegister(device, device.FindRegister(identifier)))
                onDevice[identifier] = value;
        }
    }
    return use.Close(read, ResultCode::RegisterNotRead, TextId::LogReadingDone);
}

ResultCode WriteRegisters(const RegisterIdentifications& registers,
                          const std::vector<qint64>& values) {
    lastFailure = {};
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    Clogcontroller::LogSeparator();
    LogText(TextId::LogWriting);
    if (registers.empty()) {
        LogText(TextId::LogWriteListEmpty);
        LogText(TextId::LogNothingToWrite);
        return ResultCode::Success;
    }
    if (!WriteListIsSendable(device, registers, values))
        return ResultCode::RegisterNotWritten;
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    LinkUse use;
    if (!use.Open(settings))
        return ResultCode::PortNotOpened;
    WriteAudit audit(device, settings);
    const bool written = WriteLoop(use.Link(), device, static_cast<quint16>(settings.slaveAddress),
                                   Commands(device).second, registers, values, audit);
    if (written)
        for (size_t i = 0; i < registers.size(); ++i)
            Cregisterslogiccontroller::SetCachedValue(registers[i].GetUniqueIdentifier(),
                                                      values[i]);
    return use.Close(written, ResultCode::RegisterNotWritten, TextId::LogWritingDone);
}

std::optional<qint16> TryReadDevicePassword() {
    lastFailure = {};
    held.Drop(); // its own link: two of ours on one port would lock each other out
    std::unique_ptr<ModbusRTUPort> link = NewLink();
    if (OpenWith(*link, Cconfigurationcontroller::GetConnectionSettings()) !=
        ModbusRTUPort::OpenOutcome::Opened)
        return std::nullopt;
    quint16 word = 0;
    const bool read = Send(*link, PasswordSlaveAddress, 70, PasswordAddress, &word);
    const bool closed = link->Close() == ModbusRTUPort::Outcome::Done;
    if (!read || !closed)
        return std::nullopt;
    return static_cast<qint16>(word);
}

qint16 ReadDevicePassword() {
    return TryReadDevicePassword().value_or(0);
}

const CommunicationFailure& LastFailure() {
    return lastFailure;
}

QString LastFailureText() {
    return lastFailure.Text();
}

bool ChangeDevicePassword(quint16 newPassword, ModbusRTUPort& port) {
    const auto current = PasswordNumber();
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    const PhysicalInformation* unlock = UnlockRegister(device);
    if (!current || !unlock)
        return false;
    quint16 presented = static_cast<quint16>(*current & 0xFFFF);
    if (!Send(port, PasswordSlaveAddress, 71, unlock->GetAddress(), &presented))
        return false;
    quint16 next = newPassword;
    if (!Send(port, PasswordSlaveAddress, 71, PasswordAddress, &next))
        return false;
    Cconfigurationcontroller::SetDevicePassword(QString::number(static_cast<qint16>(newPassword)));
    return true;
}

void ForgetKnownValues(const RegisterIdentifications& registers) {
    for (const RegisterIdentification& item : registers)
        known.values.erase(item.GetUniqueIdentifier());
}

void SetSerialPortFactory(SerialPortFactory factory) {
    portFactory = std::move(factory);
}

void SetLastFailureForTests(const CommunicationFailure& failure) {
    lastFailure = failure;
}

void ResetForTests() {
    held.Drop();
    held.sessions = 0;
    portFactory = nullptr;
    lastFailure = {};
    known = {};
    ModbusRTUPort::ForgetLearntLines();
}

} // namespace Ccommunicationcontroller

namespace {
const bool resetInstalled =
    ProcessState::AddResetForTests(&Ccommunicationcontroller::ResetForTests);
// Another device, even on the same line, holds nothing we know of.
const bool observerInstalled = [] {
    Cconfigurationcontroller::AddCurrentDeviceObserver([] { known = {}; });
    return true;
}();
} // namespace
