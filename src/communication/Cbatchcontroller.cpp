#include "communication/Cbatchcontroller.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/ProcessState.h"

#include <utility>

namespace {

namespace Logic = Cregisterslogiccontroller;

RegisterIdentifications batchList;
RegisterIdentifications loadedList;
Logic::RawValues loadedValues;
Logic::RawValues batchValues;

// One value per register of the batch list, whatever the caller passed.
Logic::RawValues LinedUp(const Logic::RawValues& editedValues) {
    Logic::RawValues values = editedValues;
    values.resize(batchList.size(), Logic::NoValue);
    return values;
}

} // namespace

namespace Cbatchcontroller {

void LoadBatch(const RegisterIdentifications& list, const RawValues& values) {
    for (size_t i = 0; i < list.size(); ++i)
        Logic::SetCachedValue(list[i].GetUniqueIdentifier(),
                              i < values.size() ? values[i] : Logic::NoValue);
    // Made whole or not at all: a condition that cannot be evaluated must not leave a list
    // that writes part of the configuration.
    RegisterIdentifications made;
    for (const RegisterIdentification& item : list) {
        const QString& identifier = item.GetUniqueIdentifier();
        if (Logic::IsDisplayable(identifier) && Logic::IsWritable(identifier))
            made.push_back(item);
    }
    Logic::RawValues madeValues;
    for (const RegisterIdentification& item : made)
        madeValues.push_back(Logic::GetCachedValue(item.GetUniqueIdentifier()));
    batchList = std::move(made);
    batchValues = std::move(madeValues);
    loadedList = list;
    loadedValues = values;
    loadedValues.resize(list.size(), Logic::NoValue);
}

const RawValues& BatchValues() {
    return batchValues;
}

void RestoreValues() {
    for (size_t i = 0; i < loadedList.size(); ++i)
        Logic::SetCachedValue(loadedList[i].GetUniqueIdentifier(), loadedValues[i]);
    for (size_t i = 0; i < batchList.size(); ++i)
        Logic::SetCachedValue(batchList[i].GetUniqueIdentifier(), batchValues[i]);
}

const RegisterIdentifications& BatchList() {
    return batchList;
}

WriteResult BatchWrite(const RawValues& editedValues) {
    WriteResult outcome;
    const RawValues values = LinedUp(editedValues);
    // The validation stores every value, valid or not: the batch stands for them from now on.
    batchValues = values;
    const Logic::ValidationResult validation =
        Logic::ValidateNewValues(batchList, values, Logic::ValidationVariant::Batch);
    if (!validation.Passed()) {
        outcome.invalidEntry = validation.Message();
        outcome.validation = validation;
        return outcome;
    }
    // The address register is left to WriteAddress, which follows: a device that takes a new
    // address at once would no longer answer the rest of this write at its current address if
    // the file's address (that of the device it was saved from) went to it first.
    const QString addressRegister =
        Cconfigurationcontroller::GetCurrentDevice().GetRegisters().GetCommunication().GetAddress();
    RegisterIdentifications list;
    RawValues listValues;
    for (size_t i = 0; i < batchList.size(); ++i)
        if (batchList[i].GetUniqueIdentifier() != addressRegister) {
            list.push_back(batchList[i]);
            listValues.push_back(values[i]);
        }
    // The parts are not validated: the values of their virtual registers were.
    const RegisterIdentifications parts = Logic::ExpandCompositions(list);
    const RawValues partValues = Logic::SplitVirtualValues(list, listValues);
    outcome.written = list;
    outcome.written.insert(outcome.written.end(), parts.begin(), parts.end());
    outcome.writtenValues = listValues;
    outcome.writtenValues.insert(outcome.writtenValues.end(), partValues.begin(), partValues.end());
    // The unit on the line now was not read: what the last unit at this address held is not
    // its old value.
    Ccommunicationcontroller::ForgetKnownValues(outcome.written);
    outcome.code = Ccommunicationcontroller::WriteRegisters(outcome.written, outcome.writtenValues);
    return outcome;
}

Ccommunicationcontroller::ResultCode WriteAddress(int address) {
    const QString addressRegister =
        Cconfigurationcontroller::GetCurrentDevice().GetRegisters().GetCommunication().GetAddress();
    Ccommunicationcontroller::ForgetKnownValues({RegisterIdentification(addressRegister)});
    return Ccommunicationcontroller::WriteRegisters({RegisterIdentification(addressRegister)},
                                                    {address});
}

void ExpectedAfterPass(const WriteResult& written, int address, RegisterIdentifications* list,
                       RawValues* values) {
    const QString addressRegister =
        Cconfigurationcontroller::GetCurrentDevice().GetRegisters().GetCommunication().GetAddress();
    bool addressListed = false;
    for (size_t i = 0; i < written.written.size(); ++i) {
        const QString& identifier = written.written[i].GetUniqueIdentifier();
        const bool isAddress = identifier == addressRegister;
        addressListed = addressListed || isAddress;
        list->push_back(written.written[i]);
        values->push_back(isAddress ? address : written.writtenValues[i]);
    }
    if (!addressListed && !addressRegister.isEmpty()) {
        list->emplace_back(addressRegister);
        values->push_back(address);
    }
}

ReadBackVerification::Result VerifyPass(const RegisterIdentifications& list,
                                        const RawValues& values, int address) {
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    ConnectionSettings atNewAddress = settings;
    atNewAddress.slaveAddress = address;
    Cconfigurationcontroller::SetConnectionSettings(atNewAddress);
    ReadBackVerification::Result outcome;
    try {
        outcome = ReadBackVerification::Verify(list, values);
    } catch (...) {
        Cconfigurationcontroller::SetConnectionSettings(settings);
        throw;
    }
    Cconfigurationcontroller::SetConnectionSettings(settings);
    return outcome;
}

bool HasPendingChanges(const RawValues& editedValues) {
    const RawValues values = LinedUp(editedValues);
    return values != batchValues;
}

void ResetForTests() {
    batchList.clear();
    batchValues.clear();
    loadedList.clear();
    loadedValues.clear();
}

} // namespace Cbatchcontroller

namespace {
const bool resetInstalled = ProcessState::AddResetForTests(&Cbatchcontroller::ResetForTests);
} // namespace
