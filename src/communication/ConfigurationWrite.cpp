/*
 * Helpers for writing configuration values typed by the user. They parse a typed text into a raw
 * value, gate writes on the device password, and add the typed text to a range failure.
 * WriteChanges validates the changed registers, then their expanded parts with the split values.
 * It then asks for confirmation of each, writes all of them in one request, and runs the
 * after-write steps.
 */
#include "communication/ConfigurationWrite.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/DevicePassword.h"
#include "description/AffixAppend.h"
#include "description/RegisterInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

#include <exception>

namespace ConfigurationWrite {

using namespace Cregisterslogiccontroller;

// The text is first turned back into the base language. Then the register's prefix and suffix are
// added where missing, so with suffix "%" both "42" and "42%" parse alike. An empty text gets no
// affixes, and any exception from parsing gives NoValue.
RawValue EditedValue(const QString& identifier, const QString& text) {
    QString base = Ctranslationcontroller::TranslateTextToBase(text);
    const RegisterPtr reg = FindRegister(identifier);
    const AffixAppend& affixes = reg->GetVisualFormatting().GetAffixAppend();
    if (!base.isEmpty()) {
        if (!base.startsWith(affixes.GetPrefix()))
            base.prepend(affixes.GetPrefix());
        if (!base.endsWith(affixes.GetSuffix()))
            base.append(affixes.GetSuffix());
    }
    try {
        return ParseText(identifier, base);
    } catch (const std::exception&) {
        return NoValue;
    }
}

bool PasswordMatches(const QString& devicePassword, qint16 deviceWord) {
    return DevicePassword::Matches(devicePassword, deviceWord);
}

DevicePassword::Check DevicePasswordMatches() {
    return DevicePassword::AgainstDevice();
}

// Loops until the device's password matches, cannot be read, or the prompt is cancelled. On each
// Differs, the prompt gets the stored password and the entry is stored before the device is
// checked again.
PasswordOutcome PasswordGate(const PasswordPrompt& ask) {
    for (;;) {
        switch (DevicePasswordMatches()) {
        case DevicePassword::Check::Matches:
            return PasswordOutcome::Matches;
        case DevicePassword::Check::NotRead:
            // No answer is no password: nothing may be written.
            return PasswordOutcome::NotRead;
        case DevicePassword::Check::Differs:
            break;
        }
        const std::optional<QString> entered = ask(Cconfigurationcontroller::GetDevicePassword());
        if (!entered)
            return PasswordOutcome::Cancelled;
        Cconfigurationcontroller::SetDevicePassword(*entered);
    }
}

// Only an OutOfRange failure gets the typed text appended. A typed register matches when it is the
// failing one or when the failing register is one of its expanded parts, so a failing part names
// the register the user typed. The first match is used, shown by its mnemonic or, without
// information, by its identifier.
QString InvalidMessage(const ValidationResult& validation,
                       const RegisterIdentifications& typedRegisters,
                       const QStringList& typedTexts) {
    QString message = validation.Message();
    if (validation.failure != ValidationFailure::OutOfRange)
        return message;
    const auto names = [&](const RegisterIdentification& item) {
        if (item.GetUniqueIdentifier() == validation.identifier)
            return true;
        for (const RegisterIdentification& part : ExpandCompositions({item}))
            if (part.GetUniqueIdentifier() == validation.identifier)
                return true;
        return false;
    };
    for (size_t i = 0; i < typedRegisters.size() && i < size_t(typedTexts.size()); ++i) {
        const QString& identifier = typedRegisters[i].GetUniqueIdentifier();
        if (!names(typedRegisters[i]))
            continue;
        const RegisterInformation* information = FindRegister(identifier)->GetInformation();
        const QString shown = information ? information->GetMnemonic() : identifier;
        return message + QLatin1Char(' ') +
               TextPlaces::Fill(Ctranslationcontroller::GetString(TextId::TypedForRegister),
                                {{QStringLiteral("[TYPED]"), typedTexts[int(i)]},
                                 {QStringLiteral("[PARAM]"), shown}});
    }
    return message;
}

Result WriteChanges(const RegisterIdentifications& changed, const RawValues& values) {
    Result result;
    result.validation = ValidateNewValues(changed, values, ValidationVariant::Configuration);
    if (!result.validation.Passed()) {
        result.outcome = Outcome::Invalid;
        return result;
    }
    // The changed values may pass while one of their split parts does not, so the parts are
    // validated a second time.
    const RegisterIdentifications parts = ExpandCompositions(changed);
    const RawValues partValues = SplitVirtualValues(changed, values);
    result.validation = ValidateNewValues(parts, partValues, ValidationVariant::Configuration);
    if (!result.validation.Passed()) {
        result.outcome = Outcome::Invalid;
        return result;
    }
    // written holds the changed registers followed by their parts, and writtenValues keeps the
    // same order.
    result.written = changed;
    result.written.insert(result.written.end(), parts.begin(), parts.end());
    result.writtenValues = values;
    result.writtenValues.insert(result.writtenValues.end(), partValues.begin(), partValues.end());

    // Confirmation is asked for every register, parts included, before anything is sent. The first
    // refusal stops with nothing written.
    for (const RegisterIdentification& item : result.written)
        if (!ConfirmBeforeWrite(item.GetUniqueIdentifier())) {
            result.outcome = Outcome::Refused;
            result.refused = item.GetUniqueIdentifier();
            return result;
        }
    // One request writes all registers. If it fails, the after-write steps are skipped.
    result.code = Ccommunicationcontroller::WriteRegisters(result.written, result.writtenValues);
    if (result.code != Ccommunicationcontroller::ResultCode::Success) {
        result.outcome = Outcome::NotWritten;
        return result;
    }
    for (const RegisterIdentification& item : result.written)
        ApplyAfterWrite(item.GetUniqueIdentifier());
    return result;
}

} // namespace ConfigurationWrite
