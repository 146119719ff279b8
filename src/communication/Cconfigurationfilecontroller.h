#pragma once

#include "communication/ResultCode.h"
#include "description/Device.h"
#include "description/DeviceIdentification.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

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
    SavedIdentification identification;
    RegisterIdentifications registers;
    Cregisterslogiccontroller::RawValues values;
    // For the messages about a value: the file, and each value's text and line as written.
    QString path;
    QStringList texts;
    std::vector<int> lines;
};

// The raw values a register can take from a file.
struct ValueRange {
    qint64 lowest;
    qint64 highest;
};

enum class SaveOutcome {
    Saved,
    // The fresh read failed (readCode); nothing was written.
    NotRead,
    // The file could not be written; a file that was there before is left as it was.
    NotWritten,
};

struct [[nodiscard]] SaveResult {
    SaveOutcome outcome;
    Ccommunicationcontroller::ResultCode readCode;
    // The file's absolute path, for the messages.
    QString fullPath;
    // Why the file was not written (NotWritten): "is not a regular file", "cannot be
    // written: No space left on device".
    QString reason;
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
SaveResult SaveConfiguration(const QString& path, const RegisterIdentifications& list);

// The value a register gets in the file: the low 32 bits of the raw value as a signed number
// (no value, the largest 64-bit number, becomes -1).
qint32 FileValue(qint64 raw);

// The file as it is; a missing or unreadable file holds nothing (every number -1).
SavedConfiguration ReadConfiguration(const QString& path);

// What fits register identifier of device: a physical register takes a 16-bit word, signed or
// not (-32768 to 65535); a virtual register the decimal digits of its parts, four per part, no
// more than the 32 bits a file holds; a register the device does not have (which is never
// written) any of those 32 bits, signed or not. -1, a register that had no value when the file
// was saved, fits every register.
ValueRange RangeOf(const Device& device, const QString& identifier);

// The first value of the file that is not a decimal integer fitting its register in device
// ("abc", "0x1234", "4661 ; note", an empty value, 99999999999), as a message naming the
// file, the line, the key and the text; empty when every value fits. With a blank device only
// the form of the values and the 32 bits of the file are checked, as before a device is known.
QString ValueProblem(const SavedConfiguration& saved, const Device& device);

// Whether a file saved for saved fits the device: identifier, firmware and hardware version
// must be equal; the description's version may differ.
Fit CheckIdentification(const SavedIdentification& saved, const DeviceIdentification& device);

} // namespace Cconfigurationfilecontroller
