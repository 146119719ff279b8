#pragma once

#include "description/Device.h"
#include "foundation/ConnectionSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

// The settings kept in default.ini beside the executable (interface preferences and the
// connection settings) and the run-time state that several parts of the program share.
namespace Cconfigurationcontroller {

// Reads default.ini; a missing or unreadable file, a missing key or a value that is not an
// integer gives the default of that setting. Values are taken as they are, without range checks.
void LoadSettings();
// Writes all settings to default.ini (never the device password), keeping everything else in
// the file. False when the file could not be written; the old file is then left untouched and
// why is put in *why when given.
bool SaveSettings(QString* why = nullptr);

// TIMEOUT when default.ini has none; nearly every default.ini holds it, as the window writes it.
constexpr int DefaultTimeoutMs = 300;

ConnectionSettings GetConnectionSettings();
void SetConnectionSettings(const ConnectionSettings& settings);

// The network ports (tcp://..., rtu+tcp://...) last confirmed in the connection dialog, the
// latest first, at most RecentNetworkPortsKept; kept in default.ini. Texts as the file holds
// them: whoever connects with one checks it first.
constexpr int RecentNetworkPortsKept = 5;
QStringList GetRecentNetworkPorts();
// Puts the port first, once.
void RememberNetworkPort(const QString& portName);

// What happens to changed but unwritten values when a page is left: 0 write them,
// 1 discard them, 2 ask.
int GetAutoWrite();
void SetAutoWrite(int value);
// What happens when the configuration page is left: 0 offer to save a configuration file,
// 1 ask first, other values nothing.
int GetAutoSave();
void SetAutoSave(int value);
// Active language of all texts: 0 Portuguese, 1 English, 2 Spanish, 3 German.
int GetLanguage();
void SetLanguage(int value);

// The password (decimal digits) presented to unlock the device; never saved.
QString GetDevicePassword();
void SetDevicePassword(const QString& password);

// The description of the device found by the last search; an empty Device (device identifier
// 0) when none.
Device GetCurrentDevice();
// Makes the description current, sets the device password to its default password and then
// calls every observer installed below (the value store forgets the previous device).
void SetCurrentDevice(const Device& device);
// Installs a function run after every SetCurrentDevice. The register logic installs its own
// when the program starts, so this module needs no knowledge of it; observers outlive
// ResetForTests.
void AddCurrentDeviceObserver(std::function<void()> observer);

// Switched off together around the periodic monitoring reads.
bool GetMessagesEnabled();
void SetMessagesEnabled(bool enabled);
bool GetLogEnabled();
void SetLogEnabled(bool enabled);

// Whether the log shows every frame of the line in hex after each request (TRACE=1 in
// [COMMUNICATION]); off by default.
bool GetTraceInLog();
void SetTraceInLog(bool enabled);

// Back to the state at process start: defaults, no device, empty password, switches on.
void ResetForTests();

} // namespace Cconfigurationcontroller
