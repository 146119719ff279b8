// Virtual registers: values assembled from their parts, four decimal digits per part.

#include "logic/Cregisterslogiccontroller.h"

#include "description/VirtualRegister.h"
#include "foundation/ApplicationError.h"
#include "logic/NumberTexts.h"

namespace Cregisterslogiccontroller {

namespace {

constexpr int DigitsPerPart = 4;

const std::vector<Concatenation>* PartsOf(const Register& reg) {
    const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(&reg);
    if (!virtualRegister || !virtualRegister->GetComposition())
        return nullptr;
    return &virtualRegister->GetComposition()->GetParts();
}

// A part's value as its own type conversion shows it, read as a decimal number: a "BCD" part
// holding hexadecimal 0012 gives 12. The raw value when that text is no decimal number.
RawValue PartValue(const QString& identifier) {
    const RawValue value = GetCachedValue(identifier);
    try {
        if (const auto shown =
                NumberTexts::ReadDecimalInteger(ConvertToText(*FindRegister(identifier), value)))
            return *shown;
    } catch (const ApplicationError&) {
    }
    return value;
}

// Digits of the value without its sign, padded with zeros to four characters counting the sign.
QString PartDigits(RawValue value) {
    const QString text = QString::number(value);
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    if (text.size() < DigitsPerPart)
        digits.prepend(QString(DigitsPerPart - text.size(), QLatin1Char('0')));
    return digits;
}

RawValue ValueAt(const RawValues& values, size_t position) {
    return position < values.size() ? values[position] : NoValue;
}

} // namespace

void ComposeVirtualValue(const QString& identifier) {
    const std::vector<Concatenation>* parts = PartsOf(*FindRegister(identifier));
    if (!parts || parts->empty())
        return;
    // A part that was not read (the read failed half-way, or has not happened) leaves the
    // register without a value, as any register that was not read: digits made up for it (a
    // missing BCD part reads as some digits) would show a number the device never had. That is
    // no failure of the screen or of a save around it: the register shows an empty cell.
    for (const Concatenation& part : *parts)
        if (GetCachedValue(part.GetUniqueIdentifier()) == NoValue) {
            SetCachedValue(identifier, NoValue);
            return;
        }
    QString joined;
    for (auto part = parts->rbegin(); part != parts->rend(); ++part)
        joined += PartDigits(PartValue(part->GetUniqueIdentifier()));
    const auto value = NumberTexts::ReadDecimalInteger(joined);
    if (!value)
        throw ApplicationError(QStringLiteral("The parts of ") + identifier +
                               QStringLiteral(" give ") + joined +
                               QStringLiteral(", which is not a register value."));
    SetCachedValue(identifier, *value);
}

RegisterIdentifications ExpandCompositions(const RegisterIdentifications& list) {
    RegisterIdentifications expanded;
    for (const RegisterIdentification& entry : list)
        if (const auto* parts = PartsOf(*FindRegister(entry.GetUniqueIdentifier())))
            for (const Concatenation& part : *parts)
                expanded.emplace_back(part.GetUniqueIdentifier());
    return expanded;
}

RawValues SplitVirtualValues(const RegisterIdentifications& list, const RawValues& values) {
    RawValues split;
    for (size_t i = 0; i < list.size(); ++i) {
        const QString& identifier = list[i].GetUniqueIdentifier();
        const RegisterPtr reg = FindRegister(identifier);
        const std::vector<Concatenation>* parts = PartsOf(*reg);
        if (!parts || parts->empty())
            continue;
        const int count = int(parts->size());
        const RawValue value = ConvertFromText(*reg, QString::number(ValueAt(values, i)));
        // Dropping a sign or digits would write another value than the one entered.
        const QString text = QString::number(value);
        if (value == NoValue || value < 0 || text.size() > DigitsPerPart * count)
            throw ApplicationError(QStringLiteral("The value ") + text +
                                   QStringLiteral(" does not fit the ") + QString::number(count) +
                                   QStringLiteral(" parts of ") + identifier + QLatin1Char('.'));
        const QString digits = text.rightJustified(DigitsPerPart * count, QLatin1Char('0'));
        for (int k = count - 1; k >= 0; --k)
            split.push_back(
                NumberTexts::ReadDecimalInteger(digits.mid(DigitsPerPart * k, DigitsPerPart))
                    .value_or(0));
    }
    return split;
}

} // namespace Cregisterslogiccontroller
