#include "communication/ConfigurationWrite.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/DevicePassword.h"
#include "foundation/Cconfigurationcontroller.h"

namespace ConfigurationWrite {

using namespace Cregisterslogiccontroller;

Result WriteChanges(const RegisterIdentifications& changed, const RawValues& values) {
    Result result;
    result.validation = ValidateNewValues(changed, values, ValidationVariant::Configuration);
    if (!result.validation.Passed()) {
        result.outcome = Outcome::Invalid;
        return result;
    }
    const RegisterIdentifications parts = ExpandCompositions(changed);
    const RawValues partValues = SplitVirtualValues(changed, values);
    result.validation = ValidateNewValues(parts, partValues, ValidationVariant::Configuration);
    if (!result.validation.Passed()) {
        result.outcome = Outcome::Invalid;
        return result;
    }
    result.written = changed;
    result.written.insert(result.written.end(), parts.begin(), parts.end());
    result.writtenValues = values;
    result.writtenValues.insert(result.writtenValues.end(), partValues.begin(), partValues.end());

    for (const RegisterIdentification& item : result.written)
        if (!ConfirmBeforeWrite(item.GetUniqueIdentifier())) {
            result.outcome = Outcome::Refused;
            result.refused = item.GetUniqueIdentifier();
            return result;
        }
    result.code = Ccommunicationcontroller::WriteRegisters(result.written, result.writtenValues);
    if (result.code != Ccommunicationcontroller::Success) {
        result.outcome = Outcome::NotWritten;
        return result;
    }
    for (const RegisterIdentification& item : result.written)
        ApplyAfterWrite(item.GetUniqueIdentifier());
    return result;
}

DevicePassword::Check DevicePasswordMatches() {
    return DevicePassword::AgainstDevice();
}

} // namespace ConfigurationWrite
