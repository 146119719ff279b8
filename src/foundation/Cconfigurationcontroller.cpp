/*
 * Keeps one process-wide State holding the interface preferences, connection settings, current
 * device and password, log switches and recent network ports. LoadSettings fills it from
 * default.ini in the application folder. SaveSettings writes it back into a fresh read of that
 * file, so keys it does not own survive. Between those calls the getters and setters only touch
 * the in-memory State. SetCurrentDevice also resets the password and runs observers kept in a
 * function-local list, and ResetForTests, registered with ProcessState at start-up, restores the
 * defaults.
 */
#include "foundation/Cconfigurationcontroller.h"

#include "foundation/ApplicationFolder.h"
#include "foundation/IniFile.h"
#include "foundation/ProcessState.h"

#include <vector>

namespace {

const QString SettingsFileName = QStringLiteral("default.ini");

const QString InterfaceSection = QStringLiteral("INTERFACE");
const QString AutoWriteKey = QStringLiteral("AUTOWRITE");
const QString AutoSaveKey = QStringLiteral("AUTOSAVE");
const QString LanguageKey = QStringLiteral("LANGUAGE");

const QString CommunicationSection = QStringLiteral("COMMUNICATION");
const QString PortKey = QStringLiteral("PORT");
const QString BaudRateKey = QStringLiteral("BAUDRATE");
const QString DataBitsKey = QStringLiteral("DATABITS");
const QString ParityKey = QStringLiteral("PARITY");
const QString StopBitsKey = QStringLiteral("STOPBITS");
const QString TimeoutKey = QStringLiteral("TIMEOUT");
const QString AddressKey = QStringLiteral("ADDRESS");
const QString EchoKey = QStringLiteral("ECHO");
const QString TraceKey = QStringLiteral("TRACE");

// The network ports last confirmed in the connection dialog: NETWORK1 (the latest) to NETWORK5.
// A section of its own, so that a program that does not know it reads the file as before.
const QString RecentSection = QStringLiteral("RECENT");
const QString RecentNetworkKey = QStringLiteral("NETWORK");

constexpr int DefaultAutoWrite = 2;
constexpr int DefaultAutoSave = 1;
constexpr int DefaultLanguage = 1;
constexpr int DefaultBaudIndex = 7; // 115200 bit/s
constexpr int DefaultDataBitsIndex = 3;
constexpr int DefaultParityIndex = 2; // none
constexpr int DefaultStopBits = 1;    // two stop bits
constexpr int DefaultTimeout = Cconfigurationcontroller::DefaultTimeoutMs;
constexpr int DefaultSlaveAddress = 1;

// The start values of State.connection; the port name stays empty and echo stays 0.
ConnectionSettings DefaultConnectionSettings() {
    ConnectionSettings settings;
    settings.baudIndex = DefaultBaudIndex;
    settings.dataBitsIndex = DefaultDataBitsIndex;
    settings.parityIndex = DefaultParityIndex;
    settings.stopBits = DefaultStopBits;
    settings.timeout = DefaultTimeout;
    settings.slaveAddress = DefaultSlaveAddress;
    return settings;
}

// The single in-memory copy of every setting; a default-constructed State carries all defaults,
// which ResetForTests relies on.
struct State {
    int autoWrite = DefaultAutoWrite;
    int autoSave = DefaultAutoSave;
    int language = DefaultLanguage;
    ConnectionSettings connection = DefaultConnectionSettings();
    Device currentDevice;
    QString devicePassword;
    bool messagesEnabled = true;
    bool logEnabled = true;
    bool traceInLog = false;
    QStringList recentNetworkPorts;
};

State state;

QString SettingsPath() {
    return ApplicationFolder::Sub(SettingsFileName);
}

} // namespace

namespace Cconfigurationcontroller {

void LoadSettings() {
    const IniFile file(SettingsPath());
    state.autoWrite = file.ReadInteger(InterfaceSection, AutoWriteKey, DefaultAutoWrite);
    state.autoSave = file.ReadInteger(InterfaceSection, AutoSaveKey, DefaultAutoSave);
    state.language = file.ReadInteger(InterfaceSection, LanguageKey, DefaultLanguage);

    // Built in a local and assigned at the end, so the stored connection is replaced whole rather
    // than field by field.
    ConnectionSettings settings;
    settings.portName = file.ReadText(CommunicationSection, PortKey);
    settings.baudIndex = file.ReadInteger(CommunicationSection, BaudRateKey, DefaultBaudIndex);
    settings.dataBitsIndex =
        file.ReadInteger(CommunicationSection, DataBitsKey, DefaultDataBitsIndex);
    settings.parityIndex = file.ReadInteger(CommunicationSection, ParityKey, DefaultParityIndex);
    settings.stopBits = file.ReadInteger(CommunicationSection, StopBitsKey, DefaultStopBits);
    settings.timeout = file.ReadInteger(CommunicationSection, TimeoutKey, DefaultTimeout);
    settings.slaveAddress = file.ReadInteger(CommunicationSection, AddressKey, DefaultSlaveAddress);
    settings.echo = file.ReadInteger(CommunicationSection, EchoKey, 0);
    // TRACE is held in State rather than in ConnectionSettings; any non-zero value turns it on.
    state.traceInLog = file.ReadInteger(CommunicationSection, TraceKey, 0) != 0;
    // Cleared first so that loading twice does not append the same ports again.
    state.recentNetworkPorts.clear();
    for (int n = 1; n <= Cconfigurationcontroller::RecentNetworkPortsKept; ++n) {
        const QString port =
            file.ReadText(RecentSection, RecentNetworkKey + QString::number(n)).trimmed();
        if (!port.isEmpty() && !state.recentNetworkPorts.contains(port))
            state.recentNetworkPorts.append(port);
    }
    state.connection = settings;
}

bool SaveSettings(QString* why) {
    // Read the file again so that whatever else it holds now is kept.
    IniFile file(SettingsPath());
    file.WriteInteger(InterfaceSection, AutoWriteKey, state.autoWrite);
    file.WriteInteger(InterfaceSection, AutoSaveKey, state.autoSave);
    file.WriteInteger(InterfaceSection, LanguageKey, state.language);

    // The device password is not among the written keys.
    const ConnectionSettings& settings = state.connection;
    file.WriteText(CommunicationSection, PortKey, settings.portName);
    file.WriteInteger(CommunicationSection, BaudRateKey, settings.baudIndex);
    file.WriteInteger(CommunicationSection, DataBitsKey, settings.dataBitsIndex);
    file.WriteInteger(CommunicationSection, ParityKey, settings.parityIndex);
    file.WriteInteger(CommunicationSection, StopBitsKey, settings.stopBits);
    file.WriteInteger(CommunicationSection, TimeoutKey, settings.timeout);
    file.WriteInteger(CommunicationSection, AddressKey, settings.slaveAddress);
    // Only a file that says something about the echo gets the key: finding out is the default.
    if (settings.echo != 0 || file.SectionKeys(CommunicationSection).contains(EchoKey))
        file.WriteInteger(CommunicationSection, EchoKey, settings.echo);
    // TRACE follows the echo rule: written when on or when the file already has the key, so a file
    // without it does not gain TRACE=0.
    if (state.traceInLog || file.SectionKeys(CommunicationSection).contains(TraceKey))
        file.WriteInteger(CommunicationSection, TraceKey, state.traceInLog ? 1 : 0);
    // Written whole, so that no older entry comes back on the next start.
    if (!state.recentNetworkPorts.isEmpty())
        file.EraseSection(RecentSection);
    // With an empty list the section is not erased and entries already in the file stay; otherwise
    // positions are written from NETWORK1, the latest, upwards.
    for (int n = 0; n < state.recentNetworkPorts.size(); ++n)
        file.WriteText(RecentSection, RecentNetworkKey + QString::number(n + 1),
                       state.recentNetworkPorts[n]);
    // On failure IniFile's error text goes to *why only when a pointer was passed; the result is
    // the same either way.
    const bool saved = file.Save();
    if (!saved && why)
        *why = file.ErrorText();
    return saved;
}

ConnectionSettings GetConnectionSettings() {
    return state.connection;
}
void SetConnectionSettings(const ConnectionSettings& settings) {
    state.connection = settings;
}

QStringList GetRecentNetworkPorts() {
    return state.recentNetworkPorts;
}
// Trims, ignores blank names, removes any earlier copy and puts the port first, then cuts the list
// to RecentNetworkPortsKept: remembering a port already third moves it to the front without
// growing the list.
void RememberNetworkPort(const QString& portName) {
    const QString port = portName.trimmed();
    if (port.isEmpty())
        return;
    state.recentNetworkPorts.removeAll(port);
    state.recentNetworkPorts.prepend(port);
    while (state.recentNetworkPorts.size() > RecentNetworkPortsKept)
        state.recentNetworkPorts.removeLast();
}

int GetAutoWrite() {
    return state.autoWrite;
}
void SetAutoWrite(int value) {
    state.autoWrite = value;
}
int GetAutoSave() {
    return state.autoSave;
}
void SetAutoSave(int value) {
    state.autoSave = value;
}
int GetLanguage() {
    return state.language;
}
void SetLanguage(int value) {
    state.language = value;
}

QString GetDevicePassword() {
    return state.devicePassword;
}
void SetDevicePassword(const QString& password) {
    state.devicePassword = password;
}

Device GetCurrentDevice() {
    return state.currentDevice;
}

namespace {
// A function-local static: observers are installed during static initialisation of other
// translation units.
std::vector<std::function<void()>>& CurrentDeviceObservers() {
    static std::vector<std::function<void()>> observers;
    return observers;
}
} // namespace

// Observers are never removed; each one runs on every later SetCurrentDevice, in order of
// addition.
void AddCurrentDeviceObserver(std::function<void()> observer) {
    CurrentDeviceObservers().push_back(std::move(observer));
}

// Device and password are both replaced before any observer runs, so an observer reading either
// sees the new values.
void SetCurrentDevice(const Device& device) {
    state.currentDevice = device;
    state.devicePassword = device.GetDefaultPassword();
    for (const auto& observer : CurrentDeviceObservers())
        observer();
}

bool GetMessagesEnabled() {
    return state.messagesEnabled;
}
void SetMessagesEnabled(bool enabled) {
    state.messagesEnabled = enabled;
}
bool GetTraceInLog() {
    return state.traceInLog;
}
void SetTraceInLog(bool enabled) {
    state.traceInLog = enabled;
}

bool GetLogEnabled() {
    return state.logEnabled;
}
void SetLogEnabled(bool enabled) {
    state.logEnabled = enabled;
}

void ResetForTests() {
    state = State();
}

} // namespace Cconfigurationcontroller

namespace {
// Registration happens during static initialisation, so ProcessState knows this reset without any
// call from elsewhere; the flag itself is not read.
const bool resetInstalled =
    ProcessState::AddResetForTests(&Cconfigurationcontroller::ResetForTests);
} // namespace
