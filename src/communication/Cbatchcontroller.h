#pragma once

#include "communication/ReadBackVerification.h"
#include "communication/ResultCode.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>

// Configuring a series of devices of one model from a saved configuration: the registers of
// the file that are shown and written (the batch list), the write of one device, and the new
// slave address of each device. The batch page and brevlo-cli share these steps; the prompts
// and messages around them are the caller's.
namespace Cbatchcontroller {

using Cregisterslogiccontroller::RawValues;

// Stores every value of the file as it is (nothing is validated, nothing is read from the
// device) and makes the batch list anew: the registers of list that are displayable and, of
// those, writable under the stored values, in list order. A name of no register of the current
// description drops out, although its value is stored. A condition that cannot be evaluated
// raises its error and leaves the batch list of the load before.
void LoadBatch(const RegisterIdentifications& list, const RawValues& values);
// The batch list of the last load: one list for the whole program, empty until a file is
// loaded, kept when the page that loaded it goes away.
const RegisterIdentifications& BatchList();

struct [[nodiscard]] WriteResult {
    // The message (ValueOutOfRange or ValueNotValid with the register filled in) when a value
    // failed the validation; nothing was sent then. Empty when the values passed.
    QString invalidEntry;
    // The failed check behind invalidEntry, so that a page can name the entry it came from.
    Cregisterslogiccontroller::ValidationResult validation;
    // The result of writing (0 when nothing was sent).
    Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;
    // What was sent, in order: the batch list followed by the parts of its virtual registers.
    RegisterIdentifications written;
    RawValues writtenValues;
};

// The configuration of one device: every register of the batch list with its edited value
// (one per register, in list order, NoValue where a text did not parse), changed or not, and
// the parts of virtual registers split from their values. A register whose Writable condition
// stopped holding since the load (it depends on values stored by an earlier pass) is still
// written, so every device of a batch gets the same configuration. The address register is
// not written here (WriteAddress gives each device its own address). The edited values stay in
// the value store whatever the outcome and become the batch's values (nothing is pending after
// a pass); there is no confirmation and no after-write rule.
WriteResult BatchWrite(const RawValues& editedValues);

// Writes the address into the register that the description names as its address register.
// The traffic goes to the slave address of the connection settings, like all other traffic.
[[nodiscard]] Ccommunicationcontroller::ResultCode WriteAddress(int address);

// What the device should hold after a pass that gave it address: everything written, and the
// address in the address register (which the batch list may also hold with the file's value).
// When nothing was sent (a value failed the validation), the registers the pass would have
// written.
void ExpectedAfterPass(const WriteResult& written, int address, RegisterIdentifications* list,
                       RawValues* values);
// Reads the list back from the device at its new address and compares it with the values
// (the settings' slave address is used again afterwards).
ReadBackVerification::Result VerifyPass(const RegisterIdentifications& list,
                                        const RawValues& values, int address);

// True when an edited value differs from the value its register has in the batch.
bool HasPendingChanges(const RawValues& editedValues);

// The value of each register of the batch list as the batch stands: the file's value until a
// pass, then the value that pass used. A row the user has not changed stands for this value.
const RawValues& BatchValues();
// Puts the values of the loaded configuration, with those of the last pass, back into the value
// store: a page switch that was then refused has emptied it.
void RestoreValues();

// Forgets the batch list.
void ResetForTests();

} // namespace Cbatchcontroller
