/*
 * Converts register raw values to text and back by the type words of a TypeConversion. WordOf maps
 * a word to a TypeWord, ignoring case. ToText applies the target word only when SourceType is
 * "int" or "integer" and otherwise gives signed decimal. FromText goes by TargetType alone. BCD1
 * and BCD2 use a twelve-digit layout of sign digit, second digit and ten-digit magnitude, and a
 * text that cannot be read raises ApplicationError.
 */
#include "logic/TypeConversions.h"

#include "foundation/ApplicationError.h"
#include "logic/NumberTexts.h"

namespace TypeConversions {

using Cregisterslogiccontroller::NoValue;
using Cregisterslogiccontroller::RawValue;

namespace {

bool Is(const QString& word, const char* name) {
    return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

// Uppercase, padded to at least four digits; 26 gives "001A". A negative value shows its 64-bit
// two's complement, so -1 gives sixteen F's.
QString HexadecimalText(RawValue value) {
    return QString::number(static_cast<quint64>(value), 16)
        .toUpper()
        .rightJustified(4, QLatin1Char('0'));
}

// Keeps only the low 32 bits and pads to at least sixteen digits; 5 gives "0000000000000101", and
// -1 gives thirty-two ones.
QString BinaryText(RawValue value) {
    return QString::number(static_cast<quint32>(value), 2).rightJustified(16, QLatin1Char('0'));
}

// Twelve digits: sign digit ("1" negative), a second digit that the display ignores, then the
// magnitude. text is the value's hexadecimal ("BCD1") or decimal ("BCD2") text.
QString SignedBcdText(const QString& text) {
    // The text is left-padded with zeros to twelve characters before any non-digit is dropped. For
    // example, hexadecimal text "100000000042" has sign digit 1 and magnitude digits "0000000042",
    // giving "-42".
    const QString padded =
        text.size() < 12 ? QString(12 - text.size(), QLatin1Char('0')) + text : text;
    const QString digits = DigitsOnly(padded);
    if (digits.size() < 3)
        throw ApplicationError(QStringLiteral("The BCD value ") + text +
                               QStringLiteral(" has too few decimal digits."));
    const bool negative = digits.front() == QLatin1Char('1');
    const qint64 magnitude = NumberTexts::ReadDecimalInteger(digits.mid(2, 10)).value_or(0);
    return QString::number(negative ? -magnitude : magnitude);
}

RawValue RequireInteger(const QString& text) {
    if (const auto value = NumberTexts::ReadDecimalInteger(text))
        return *value;
    throw ApplicationError(QLatin1Char('"') + text + QStringLiteral("\" is not an integer."));
}

RawValue RequireHexadecimal(const QString& text) {
    if (const auto value = NumberTexts::ReadHexadecimal(text))
        return *value;
    throw ApplicationError(QLatin1Char('"') + text +
                           QStringLiteral("\" is not a hexadecimal number."));
}

// Values at or beyond 2^63, or below -2^63, cannot be held by a signed 64-bit raw value, so they
// raise here instead of being truncated; -2^63 itself is accepted.
RawValue FloatFromText(const QString& text) {
    const auto value = NumberTexts::ReadFloat(text);
    if (!value)
        throw ApplicationError(QLatin1Char('"') + text + QStringLiteral("\" is not a number."));
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (*value >= twoToThe63 || *value < -twoToThe63)
        throw ApplicationError(QLatin1Char('"') + text +
                               QStringLiteral("\" is outside the range of a register value."));
    return NumberTexts::TruncatedToInteger(*value);
}

RawValue BinaryFromText(const QString& text) {
    // Positions from 64 up add multiples of 2^64, that is nothing to a 64-bit value.
    quint64 value = 0;
    const qsizetype length = text.size();
    // Bit positions count from the right end, and any character other than '1' counts as zero, so
    // "101" gives 5 and "1x1" also gives 5.
    for (qsizetype i = 0; i < length; ++i) {
        const qsizetype position = length - 1 - i;
        if (text[i] == QLatin1Char('1') && position < 64)
            value += quint64(1) << position;
    }
    return static_cast<RawValue>(value);
}

// Sign digit, second digit, then the magnitude padded with zeros to ten digits when the
// entered text is shorter; read as hexadecimal ("BCD1") or decimal ("BCD2").
RawValue SignedBcdFromText(const QString& text, bool hexadecimal) {
    // A text that is not an integer gives NoValue rather than raising.
    const auto entered = NumberTexts::ReadDecimalInteger(text);
    if (!entered)
        return NoValue;
    const bool negative = *entered < 0;
    const quint64 magnitude =
        negative ? quint64(0) - static_cast<quint64>(*entered) : static_cast<quint64>(*entered);
    // The minus sign is not counted as a digit. For example, BCD2 entry "-42" gives 10 - 3 + 1 = 8
    // zeros, magnitude digits "0000000042" and second digit '2', so bcd is "120000000042".
    const int zeros = 10 - int(text.size()) + (negative ? 1 : 0);
    QString digits = zeros > 0 ? QString(zeros, QLatin1Char('0')) : QString();
    digits += QString::number(magnitude);
    QChar second = QLatin1Char('0');
    if (hexadecimal) {
        // A magnitude of eleven or more digits sets the overflow digit. In hexadecimal, "42"
        // becomes "000000000042", which reads as 0x42, that is 66.
        if (magnitude >= 10000000000ULL)
            second = QLatin1Char('1'); // overflow digit
    } else if (negative) {
        // The number of characters of the entry minus one: an entry of eleven or more has no
        // such digit.
        if (text.size() > 10)
            throw ApplicationError(QLatin1Char('"') + text +
                                   QStringLiteral("\" has too many characters for BCD2."));
        second = QChar(char16_t(u'0' + (text.size() - 1)));
    }
    const QString bcd = QString(negative ? QLatin1Char('1') : QLatin1Char('0')) + second + digits;
    return hexadecimal ? RequireHexadecimal(bcd) : RequireInteger(bcd);
}

} // namespace

// The first matching word wins. Each word must match in full, so "BCD1" is not read as "BCD". An
// empty or unknown word gives Decimal.
TypeWord WordOf(const QString& word) {
    if (Is(word, "float") || Is(word, "double"))
        return TypeWord::Float;
    if (Is(word, "hexa") || Is(word, "hexadecimal"))
        return TypeWord::Hexadecimal;
    if (Is(word, "bin") || Is(word, "binary"))
        return TypeWord::Binary;
    if (Is(word, "BCD"))
        return TypeWord::Bcd;
    if (Is(word, "BCD1"))
        return TypeWord::Bcd1;
    if (Is(word, "BCD2"))
        return TypeWord::Bcd2;
    return TypeWord::Decimal;
}

QString ToText(const TypeConversion& conversion, RawValue value) {
    const QString& source = conversion.GetSourceType();
    if (!Is(source, "int") && !Is(source, "integer"))
        return QString::number(value);
    switch (WordOf(conversion.GetTargetType())) {
    case TypeWord::Decimal:
        return QString::number(value);
    case TypeWord::Float:
        return NumberTexts::GeneralFormat(static_cast<double>(value));
    case TypeWord::Hexadecimal:
        return HexadecimalText(value);
    case TypeWord::Binary:
        return BinaryText(value);
    case TypeWord::Bcd:
        // The hexadecimal digits are shown as decimal digits, so 0x1234 shows "1234".
        return DigitsOnly(HexadecimalText(value));
    case TypeWord::Bcd1:
        // No padding is applied here; SignedBcdText pads the text to twelve characters itself.
        return SignedBcdText(QString::number(static_cast<quint64>(value), 16).toUpper());
    case TypeWord::Bcd2:
        return SignedBcdText(QString::number(value));
    }
    return QString::number(value);
}

// Mirrors ToText's choice of output, so a display can rely on the text being a number.
bool ShowsDecimalNumber(const TypeConversion& conversion) {
    const QString& source = conversion.GetSourceType();
    if (!Is(source, "int") && !Is(source, "integer"))
        return true;
    const TypeWord word = WordOf(conversion.GetTargetType());
    return word != TypeWord::Hexadecimal && word != TypeWord::Binary;
}

// SourceType plays no part here. For example, BCD reads its text as hexadecimal, so "1234" gives
// 0x1234, the inverse of ToText.
RawValue FromText(const TypeConversion& conversion, const QString& text) {
    switch (WordOf(conversion.GetTargetType())) {
    case TypeWord::Decimal:
        return RequireInteger(text);
    case TypeWord::Float:
        return FloatFromText(text);
    case TypeWord::Hexadecimal:
    case TypeWord::Bcd:
        return RequireHexadecimal(text);
    case TypeWord::Binary:
        return BinaryFromText(text);
    case TypeWord::Bcd1:
        return SignedBcdFromText(text, true);
    case TypeWord::Bcd2:
        return SignedBcdFromText(text, false);
    }
    return RequireInteger(text);
}

} // namespace TypeConversions
