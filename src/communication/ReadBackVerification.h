#pragma once

#include "communication/ResultCode.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <vector>

// Proof that a device holds what was written to it: the registers are read back from the
// device and compared with the values written, one by one.
namespace ReadBackVerification {

enum class Outcome {
    Match,
    Mismatch,
    NotRead, // the device did not give the value (no answer, or a part of a virtual register)
    Skipped, // a dynamic register: its value moves by itself
    // The password register: the device never gives its password through the register, so
    // what a read finds there is the password the program presents, not the device's. Its
    // check holds neither the expected nor the read value.
    NotReadBack,
};

struct Check {
    QString identifier;
    Cregisterslogiccontroller::RawValue expected = Cregisterslogiccontroller::NoValue;
    Cregisterslogiccontroller::RawValue actual = Cregisterslogiccontroller::NoValue;
    Outcome outcome = Outcome::NotRead;
};

struct [[nodiscard]] Result {
    std::vector<Check> checks;
    // The result code of the read (Success when everything was read).
    Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;

    [[nodiscard]] bool Passed() const;
};

// The result as the records of a batch name it ("match", "mismatch", ...).
QString OutcomeText(Outcome outcome);
// The same in the user's language, for what a person reads (the configuration report).
QString ShownOutcomeText(Outcome outcome);

// Forgets the stored values of the registers and of the parts of the virtual ones, reads them
// from the device at the connection settings' slave address and compares: a physical register
// in its 16 bits (the device keeps a word, so 65535 written reads back as -1), a virtual
// register as composed from its parts. When the whole read fails, each register is read on its
// own, so that the report names those that cannot be read. Afterwards the store holds what was
// read.
Result Verify(const RegisterIdentifications& registers,
              const Cregisterslogiccontroller::RawValues& expected);

} // namespace ReadBackVerification
