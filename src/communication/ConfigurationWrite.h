#pragma once

#include "communication/DevicePassword.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>

// The configuration page's write step without its editors, shared by the window and
// brevlo-cli: the new values are validated, the parts of virtual registers are worked out and
// validated, every register whose rule asks for it is confirmed, everything is written in one
// operation and the after-write rules discard what the device changed by itself.
namespace ConfigurationWrite {

enum class Outcome {
    Written,
    Invalid,    // a new value or a part's value failed the validation; nothing was sent
    Refused,    // a confirmation was refused; nothing was sent
    NotWritten, // WriteRegisters failed (code); the registers before the failure are written
};

struct Result {
    Outcome outcome = Outcome::Written;
    // The failed check, for Invalid.
    Cregisterslogiccontroller::ValidationResult validation;
    // The register whose confirmation was refused, for Refused.
    QString refused;
    // WriteRegisters' result code (0 unless NotWritten).
    int code = 0;
    // What was (or would have been) written: the registers followed by the parts of the
    // virtual ones, with their values.
    RegisterIdentifications written;
    Cregisterslogiccontroller::RawValues writtenValues;
};

// changed and values are the registers to write and their new raw values (NoValue for an
// entry that did not parse). The store keeps its values through a failed check or refusal.
// Failures of an evaluation are raised to the caller, as on the page.
Result WriteChanges(const RegisterIdentifications& changed,
                    const Cregisterslogiccontroller::RawValues& values);

// The device password check before an explicit write: whether the password the device holds
// is the device password the program presents, or could not be read.
DevicePassword::Check DevicePasswordMatches();

} // namespace ConfigurationWrite
