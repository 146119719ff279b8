// Raw values shown as text and edited texts read back.

#include "logic/Cregisterslogiccontroller.h"

#include "description/DecimalFormatting.h"
#include "description/Enumeration.h"
#include "foundation/ApplicationError.h"
#include "logic/NumberTexts.h"
#include "logic/TypeConversions.h"

#include <cmath>

namespace Cregisterslogiccontroller {

namespace {

// More decimals than any number has digits; the limit keeps a runaway exponent formula from
// asking for a text of millions of zeros.
constexpr int MaxDecimalPlaces = 1000;

const Enumeration* EnumerationOf(const Register& reg) {
    return dynamic_cast<const Enumeration*>(
        reg.GetVisualFormatting().GetComplexRepresentation().get());
}

const DecimalFormatting* DecimalFormattingOf(const Register& reg) {
    return dynamic_cast<const DecimalFormatting*>(
        reg.GetVisualFormatting().GetComplexRepresentation().get());
}

// The converted text divided by ten to the power of the exponent, shown with exactly that many
// decimals. A text that is not a number stays as it is.
QString ScaledForDisplay(const QString& text, const DecimalFormatting& decimals) {
    const auto number = NumberTexts::ReadFloat(text);
    if (!number || decimals.GetExponent().isEmpty())
        return text;
    const auto places = static_cast<qint32>(
        EvaluateExpression(decimals.GetExponent(), NumberTexts::TruncatedToInteger(*number)));
    if (places > MaxDecimalPlaces)
        throw ApplicationError(QStringLiteral("The exponent ") + decimals.GetExponent() +
                               QStringLiteral(" gives ") + QString::number(places) +
                               QStringLiteral(" decimal places."));
    const double divisor = places >= 0 ? std::pow(10.0, places) : 1.0;
    return NumberTexts::FixedFormat(*number / divisor, places > 0 ? places : 0);
}

// The entered number times ten to the power of the exponent, in the general format.
QString ScaledForEntry(const QString& text, const DecimalFormatting& decimals) {
    const auto number = NumberTexts::ReadFloat(text);
    if (!number || decimals.GetExponent().isEmpty())
        return text;
    const RawValue places =
        EvaluateExpression(decimals.GetExponent(), NumberTexts::TruncatedToInteger(*number));
    return NumberTexts::GeneralFormat(std::pow(10.0, static_cast<double>(places)) * *number);
}

} // namespace

QString ConvertToText(const Register& reg, RawValue value) {
    return TypeConversions::ToText(reg.GetVisualFormatting().GetTypeConversion(), value);
}

RawValue ConvertFromText(const Register& reg, const QString& text) {
    return TypeConversions::FromText(reg.GetVisualFormatting().GetTypeConversion(), text);
}

namespace {

// The stored value as the display shows it, without prefix and suffix, and whether that text
// stands for a number (not an enumeration's text, nor hexadecimal or binary digits).
struct ShownValue {
    QString text;
    bool number = false;
};

ShownValue Shown(const Register& reg, RawValue value) {
    const VisualFormatting& formatting = reg.GetVisualFormatting();
    const StatementPtr& transformation =
        formatting.GetValueTransformation().GetTransformationFormulae();
    if (IsStatementSet(transformation))
        value = EvaluateStatement(transformation, value);
    QString text = ConvertToText(reg, value);
    if (const Enumeration* enumeration = EnumerationOf(reg)) {
        QString shown;
        for (const Association& association : enumeration->GetAssociations())
            if (association.GetValue() == text) {
                shown = association.GetRepresentation();
                break;
            }
        return {shown, false};
    }
    if (const DecimalFormatting* decimals = DecimalFormattingOf(reg))
        text = ScaledForDisplay(text, *decimals);
    return {text, TypeConversions::ShowsDecimalNumber(formatting.GetTypeConversion())};
}

} // namespace

QString DisplayText(const QString& identifier) {
    const RawValue value = GetCachedValue(identifier);
    if (value == NoValue)
        return QString();
    const RegisterPtr reg = FindRegister(identifier);
    const AffixAppend& affixes = reg->GetVisualFormatting().GetAffixAppend();
    return affixes.GetPrefix() + Shown(*reg, value).text + affixes.GetSuffix();
}

std::optional<double> DisplayNumber(const QString& identifier) {
    const RawValue value = GetCachedValue(identifier);
    if (value == NoValue)
        return std::nullopt;
    const ShownValue shown = Shown(*FindRegister(identifier), value);
    if (!shown.number)
        return std::nullopt;
    return NumberTexts::ReadFloat(shown.text);
}

RawValue ParseText(const QString& identifier, const QString& entered) {
    if (entered.isEmpty())
        return NoValue;
    const RegisterPtr reg = FindRegister(identifier);
    const VisualFormatting& formatting = reg->GetVisualFormatting();
    QString text = entered;
    // The prefix is dropped by its length, whatever the characters; a text that lacks the
    // suffix becomes empty.
    const QString& prefix = formatting.GetAffixAppend().GetPrefix();
    if (!prefix.isEmpty())
        text.remove(0, prefix.size());
    const QString& suffix = formatting.GetAffixAppend().GetSuffix();
    if (!suffix.isEmpty()) {
        const qsizetype at = text.indexOf(suffix);
        text = at < 0 ? QString() : text.left(at);
    }
    if (const Enumeration* enumeration = EnumerationOf(*reg)) {
        QString value;
        for (const Association& association : enumeration->GetAssociations())
            if (association.GetRepresentation().compare(text, Qt::CaseInsensitive) == 0) {
                value = association.GetValue();
                break;
            }
        text = value;
    } else if (const DecimalFormatting* decimals = DecimalFormattingOf(*reg)) {
        text = ScaledForEntry(text, *decimals);
    }
    RawValue value = ConvertFromText(*reg, text);
    // An entry that did not read stays unread: a formula would make a number of NoValue.
    const StatementPtr& reverse = formatting.GetValueTransformation().GetReverseFormulae();
    if (value != NoValue && IsStatementSet(reverse))
        value = EvaluateStatement(reverse, value);
    return value;
}

QStringList EnumerationTexts(const QString& identifier) {
    QStringList texts;
    if (const Enumeration* enumeration = EnumerationOf(*FindRegister(identifier)))
        for (const Association& association : enumeration->GetAssociations())
            texts.append(association.GetRepresentation());
    return texts;
}

} // namespace Cregisterslogiccontroller
