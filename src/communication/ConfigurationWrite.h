#pragma once

#include "communication/DevicePassword.h"
#include "communication/ResultCode.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The one write path of a configuration, shared by the window and brevlo-cli: what the user
// typed is parsed, the device password is checked, the new values are validated, the parts of
// virtual registers are worked out and validated, every register whose rule asks for it is
// confirmed, everything is written in one operation and the after-write rules discard what the
// device changed by itself. The callers keep only the showing: where the texts come from, how
// a question is put and how an outcome is reported.
namespace ConfigurationWrite {

// The raw value of an entry typed in the active language: mapped back to the base language and
// parsed by the register's representation; NoValue when it cannot be read (the validation
// reports it). The register's prefix and suffix may be left out ("3.5" for "3.5 s").
Cregisterslogiccontroller::RawValue EditedValue(const QString& identifier, const QString& text);

// Whether the device password text stands for the word read from the device (the shared
// comparison, DevicePassword::Matches).
bool PasswordMatches(const QString& devicePassword, qint16 deviceWord);
// The check before an explicit write: the password the device holds against the device
// password the program presents, or that it could not be read.
DevicePassword::Check DevicePasswordMatches();

// Asks the user for the device password, showing the one presented now; nothing when the user
// cancels.
using PasswordPrompt = std::function<std::optional<QString>(const QString& current)>;
enum class PasswordOutcome { Matches, Cancelled, NotRead };
// Matches when the device's password matches; otherwise asks until it does (each answer
// becomes the device password). Cancelled when the user cancels; NotRead when the device's
// password cannot be read (nothing may then be written).
PasswordOutcome PasswordGate(const PasswordPrompt& ask);

enum class Outcome {
    Written,
    Invalid,    // a new value or a part's value failed the validation; nothing was sent
    Refused,    // a confirmation was refused; nothing was sent
    NotWritten, // WriteRegisters failed (code); the registers before the failure are written
};

struct [[nodiscard]] Result {
    Outcome outcome = Outcome::Written;
    // The failed check, for Invalid.
    Cregisterslogiccontroller::ValidationResult validation;
    // The register whose confirmation was refused, for Refused.
    QString refused;
    // WriteRegisters' result code (Success unless NotWritten).
    Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;
    // What was (or would have been) written: the registers followed by the parts of the
    // virtual ones, with their values.
    RegisterIdentifications written;
    Cregisterslogiccontroller::RawValues writtenValues;
};

// The message of a failed validation for whoever typed the values: the text the validation
// gives (the raw value and the identifier), and for a value out of range then what was typed
// and the register's name as the pages show it ("typed: 9999 for URV"), since the raw number
// alone does not show which entry it came from. A failing part of a virtual register is put
// down to the virtual register typed. typedTexts holds one text per entry of typedRegisters.
QString InvalidMessage(const Cregisterslogiccontroller::ValidationResult& validation,
                       const RegisterIdentifications& typedRegisters,
                       const QStringList& typedTexts);

// changed and values are the registers to write and their new raw values (NoValue for an
// entry that did not parse). The store keeps its values through a failed check or refusal.
// Failures of an evaluation are raised to the caller.
Result WriteChanges(const RegisterIdentifications& changed,
                    const Cregisterslogiccontroller::RawValues& values);

} // namespace ConfigurationWrite
