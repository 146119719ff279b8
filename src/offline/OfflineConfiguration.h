#pragma once

#include "description/Device.h"

#include <QString>
#include <cstdint>
#include <map>

// Work on a saved configuration file without a device. The file's [DEVICE] section picks the
// description from the catalogue, as for the batch page; its registers are held in memory by the
// simulator's device model and reached through a port that answers from there. While a file is
// open, every operation of the communication controller goes to that memory: the value store,
// the conditions, the write rules, the confirmations and the after-write rules run unchanged,
// and nothing is sent to any line. Saving is the usual save of the configuration file.
namespace OfflineConfiguration {

enum class Outcome {
    Opened,
    // The file was opened, but saved by another version of the description: the values are
    // those of the file, the rules those of the description the catalogue has.
    OpenedOtherVersion,
    // The file cannot be used (missing, no identification, no description in the catalogue,
    // a value that does not fit its register): nothing changed.
    Refused,
};

struct [[nodiscard]] OpenResult {
    Outcome outcome = Outcome::Refused;
    // Why the file was refused, in the active language where the program has a text for it.
    QString reason;
};

// Opens path: makes its description the current device, puts the file's values in the offline
// device and routes the communication controller there. The device password is set to the one
// the file's device holds, so no password is asked. The settings in force before are kept and
// come back with Close. Opening another file closes the one open.
OpenResult Open(const QString& path);

// Back to the line: the communication controller uses the system's ports again; the connection
// settings, the current device and the device password are those from before Open. Nothing
// when no file is open.
void Close();

bool IsOpen();
// The absolute path of the open file; empty when none is open.
QString Path();

// The registers of the offline device (address to value), for tests and checks.
std::map<uint16_t, uint16_t> Registers();

void ResetForTests();

} // namespace OfflineConfiguration
