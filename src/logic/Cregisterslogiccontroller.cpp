#include "logic/Cregisterslogiccontroller.h"

#include "description/Device.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/ProcessState.h"
#include "logic/RegisterLookup.h"
#include "logic/WriteConfirmation.h"

#include <map>

namespace {

// Keys compare as exact ordinal UTF-16 text.
std::map<QString, Cregisterslogiccontroller::RawValue> cachedValues;

// The settings module announces a new current device; the store follows it from the start of
// the process, whichever program links the core.
const bool observesCurrentDevice = [] {
    Cconfigurationcontroller::AddCurrentDeviceObserver(
        [] { Cregisterslogiccontroller::CurrentDeviceChanged(); });
    return true;
}();

} // namespace

namespace Cregisterslogiccontroller {

// --- Value store ---------------------------------------------------------------------------

void ClearCachedValues() {
    cachedValues.clear();
}

void SetCachedValue(const QString& identifier, RawValue value) {
    // A missing entry and a stored NoValue read the same; keep the store small.
    if (value == NoValue)
        cachedValues.erase(identifier);
    else
        cachedValues[identifier] = value;
}

RawValue GetCachedValue(const QString& identifier) {
    const auto found = cachedValues.find(identifier);
    return found == cachedValues.end() ? NoValue : found->second;
}

void CurrentDeviceChanged() {
    ClearCachedValues();
    // Built once here rather than on the first evaluation of a screen.
    RegisterLookup::CurrentIndex();
    const QString password = Cconfigurationcontroller::GetDevicePassword();
    if (password.isEmpty())
        return;
    const QString passwordRegister = Cconfigurationcontroller::GetCurrentDevice()
                                         .GetRegisters()
                                         .GetProtection()
                                         .GetPersonalization();
    bool isNumber = false;
    const RawValue value = password.toLongLong(&isNumber, 10);
    // A description whose default password is not a decimal number gives the register no
    // value rather than a made-up one.
    if (isNumber && !passwordRegister.isEmpty())
        SetCachedValue(passwordRegister, value);
}

void ResetForTests() {
    cachedValues.clear();
    RegisterLookup::Forget();
    RegisterLookup::SetWay(RegisterLookup::Way::Indexed);
    WriteConfirmation::Uninstall();
}

} // namespace Cregisterslogiccontroller

namespace {
const bool resetInstalled =
    ProcessState::AddResetForTests(&Cregisterslogiccontroller::ResetForTests);
} // namespace
