#pragma once

#include "CliOptions.h"

#include "interface/RegisterIdentification.h"

#include <QString>
#include <functional>
#include <optional>

// What the device commands share: the program's data (settings, texts, catalogue) and the
// device search.
namespace DeviceConnection {

// Starts the session (CliSession::Start) with the parsed line options. Returns 0, or the exit
// status after printing why.
int Prepare(const QString& command, const CliOptions::LineOptions& options);

// The device search's outcome text when the device was not recognised, or a null string.
// On success the identified description is the current device and the --password option, if
// given, is the device password.
QString Identify(const CliOptions::LineOptions& options);

// The start of every command that works on the device on the line: Prepare, then the
// command's own checks that need the loaded texts but must fail before the line is used
// (checksBeforeSearch, when given: 0, or the exit status after printing why), then Identify.
// A device that was not recognised is a failure on the line (CliSession::FailOnLine) with
// searchFailureStatus, or FailureStatus() when none is given. Returns 0 when the device is
// identified, otherwise the exit status after printing why.
int OpenAndIdentify(const QString& command, const CliOptions::LineOptions& options,
                    const std::function<int()>& checksBeforeSearch = {},
                    std::optional<int> searchFailureStatus = std::nullopt);

// Starts the session without a port and opens the configuration file path offline: its
// description is the current device and every operation reaches its values in memory. Returns
// 0, or the exit status (2: the file cannot be used) after printing why. A file saved by
// another version of the description is opened with a warning on standard error.
int PrepareOffline(const QString& command, const CliOptions::LineOptions& options,
                   const QString& path);

// The registers named on the command line, each one of the current device's description, in
// *list. Returns 0, or 2 after printing the first name the description lacks.
int NamedRegisters(const QString& command, const CliOptions::LineOptions& options,
                   const QStringList& identifiers, RegisterIdentifications* list);

// The exit status of a command that failed with the last operation on the line: 2 when the
// port could not be opened (missing, not permitted, held by another program, settings
// refused), 1 otherwise.
int FailureStatus();

} // namespace DeviceConnection
