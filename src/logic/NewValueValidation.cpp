// The check of new values before a write.

#include "logic/Cregisterslogiccontroller.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

namespace Cregisterslogiccontroller {

namespace {

constexpr StringsList::String OutOfRangeMessage = TextId::ValueOutOfRange;
constexpr StringsList::String InvalidEntryMessage = TextId::ValueNotValid;

// Puts the remembered values back when the check ends, also when an evaluation fails: values
// that were never written must not stay in the store looking like the device's.
class RememberedValues {
public:
    // Takes a snapshot of each listed register's cached value, in list order, before
    // CheckStoredValues overwrites them.
    explicit RememberedValues(const RegisterIdentifications& list) {
        for (const RegisterIdentification& entry : list)
            values.emplace_back(entry.GetUniqueIdentifier(),
                                GetCachedValue(entry.GetUniqueIdentifier()));
    }
    // Runs on every exit from ValidateNewValues, including an exception thrown by a check.
    ~RememberedValues() {
        for (auto entry = values.rbegin(); entry != values.rend(); ++entry)
            SetCachedValue(entry->first, entry->second);
    }
    // Copying is deleted, so the cached values are put back exactly once.
    RememberedValues(const RememberedValues&) = delete;
    RememberedValues& operator=(const RememberedValues&) = delete;

private:
    std::vector<std::pair<QString, RawValue>> values;
};

// Every new value is stored before the first check, so each check sees the whole new set and never
// a mix of old and new values.
ValidationResult CheckStoredValues(const RegisterIdentifications& list, const RawValues& values) {
    for (size_t i = 0; i < list.size(); ++i)
        SetCachedValue(list[i].GetUniqueIdentifier(), i < values.size() ? values[i] : NoValue);
    for (size_t i = 0; i < list.size(); ++i) {
        const QString& identifier = list[i].GetUniqueIdentifier();
        const RawValue value = i < values.size() ? values[i] : NoValue;
        // The first failure in list order is returned; NoValue counts as an invalid entry before
        // any range is checked.
        if (value == NoValue)
            return ValidationResult{ValidationFailure::InvalidEntry, identifier, value};
        if (!InRange(identifier, value))
            return ValidationResult{ValidationFailure::OutOfRange, identifier, value};
    }
    return ValidationResult();
}

} // namespace

StringsList::String ValidationResult::MessageId() const {
    switch (failure) {
    case ValidationFailure::InvalidEntry:
        return InvalidEntryMessage;
    case ValidationFailure::OutOfRange:
        return OutOfRangeMessage;
    case ValidationFailure::None:
        break;
    }
    return StringsList::NoText;
}

QString ValidationResult::Message() const {
    if (Passed())
        return QString();
    // The out-of-range message also gets [VALUE]; the invalid-entry message gets only [PARAM].
    TextPlaces::Places places = {{QStringLiteral("[PARAM]"), identifier}};
    if (failure == ValidationFailure::OutOfRange)
        places.emplace_back(QStringLiteral("[VALUE]"), QString::number(value));
    return TextPlaces::Fill(Ctranslationcontroller::GetString(MessageId()), places);
}

ValidationResult ValidateNewValues(const RegisterIdentifications& list, const RawValues& values,
                                   ValidationVariant variant) {
    // Batch leaves the new values in the cache. The other variant restores the old ones when
    // previous goes out of scope, which happens after the result has been computed.
    if (variant == ValidationVariant::Batch)
        return CheckStoredValues(list, values);
    const RememberedValues previous(list);
    return CheckStoredValues(list, values);
}

} // namespace Cregisterslogiccontroller
