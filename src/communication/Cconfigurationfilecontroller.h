#pragma once

#include "description/DeviceIdentification.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <QtGlobal>

// Saved configurations: the raw values of every register of one device in an INI file (*.cfg)
// with the sections "DEVICE" (the model's identification) and "REGISTERS" (one key per
// register, in the order of the description). The window and brevlo-cli share these steps;
// the dialogs and message boxes around them are the caller's.
namespace Cconfigurationfilecontroller {

// The identification that a file names; -1 for a key that is missing or holds no integer.
struct SavedIdentification {
    int identifier = -1;
    int firmware = -1;
    int hardware = -1;
    int version = -1;
};

// What a file holds: the keys of "REGISTERS" in file order and their values, widened to 64
// bits (-1 for a value that is no integer; a -1 stays -1, it does not mean "no value").
struct SavedConfiguration {
    // The file it was read from.
    QString path;
    SavedIdentification identification;
    RegisterIdentifications registers;
    Cregisterslogiccontroller::RawValues values;
};

enum class SaveResult {
    Saved,
    // The fresh read failed (readCode); nothing was written.
    NotRead,
    // The file could not be written; a file that was there before is left as it was.
    NotWritten,
};

struct SaveOutcome {
    SaveResult result;
    int readCode;
    // The file's absolute path, for the messages.
    QString fullPath;
};

enum class Fit {
    Fits,
    // Identifier, firmware or hardware version differ: the file is refused.
    OtherDevice,
    // Only the description's version differs: the user decides.
    OtherVersion,
};

// Every register of the current device, in the order of its description.
RegisterIdentifications AllRegisters();

// Reads every register of list from the device again (the values now in the device, not the
// ones typed on a page), composes the virtual registers from their parts, and writes the file:
// "DEVICE" and "REGISTERS" are replaced as a whole, anything else in the file stays. Logs each
// step; the value store is emptied once the file has been handled.
SaveOutcome SaveConfiguration(const QString& path, const RegisterIdentifications& list);

// The value a register gets in the file: the low 32 bits of the raw value as a signed number
// (no value, the largest 64-bit number, becomes -1).
qint32 FileValue(qint64 raw);

// The file as it is; a missing or unreadable file holds nothing (every number -1).
SavedConfiguration ReadConfiguration(const QString& path);

// Whether a file saved for saved fits the device: identifier, firmware and hardware version
// must be equal; the description's version may differ.
Fit CheckIdentification(const SavedIdentification& saved, const DeviceIdentification& device);

} // namespace Cconfigurationfilecontroller
