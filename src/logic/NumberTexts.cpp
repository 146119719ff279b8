/*
 * Reads and writes the number texts of the register logic. Each reader builds its value one
 * character at a time and returns nullopt on any stray character or on overflow. ReadFloat
 * rewrites the locale separator to "." and converts with the C locale, so the conversion itself
 * does not depend on the user's locale. The formatters build their text with "." and swap in the
 * locale separator at the end. Nothing is cached: the default QLocale is read on every call.
 */
#include "logic/NumberTexts.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace NumberTexts {

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Kept as a string, because the separator can be longer than one character; ReadFloat therefore
// matches it with startsWith and steps over separator.size() characters.
QString DecimalSeparator() {
    return QLocale().decimalPoint();
}

QString WithLocaleSeparator(QString text) {
    const QString separator = DecimalSeparator();
    if (separator != QLatin1String("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace

std::optional<qint64> ReadDecimalInteger(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    // An empty text, or a sign with no digits, is rejected.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range reaches one further.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        const int digit = text[i].unicode() - '0';
        // This keeps value * 10 - digit at or above the lowest value. Example: with value
        // -922337203685477580, the digit 8 is allowed and gives exactly the minimum, while the
        // digit 9 fails the test.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so "9223372036854775808" is rejected while
    // "-9223372036854775808" is read.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<qint64> ReadHexadecimal(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        int digit;
        if (IsDigit(c))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        else
            return std::nullopt;
        // A non-zero top nibble would be shifted out. Leading zeros keep value at 0 and pass, so
        // only the 17th significant digit is rejected.
        if (value >> 60)
            return std::nullopt;
        value = value << 4 | quint64(digit);
    }
    // Values of 2^63 and above wrap into negatives: "FFFFFFFFFFFFFFFF" gives -1.
    return static_cast<qint64>(value);
}

std::optional<double> ReadFloat(QStringView text) {
    const QString separator = DecimalSeparator();
    QString plain; // the same number with "." as its separator
    qsizetype i = 0;
    const auto take = [&](QChar c) {
        plain.append(c);
        ++i;
    };
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        take(text[i]);
    // Counts digits on both sides of the separator, so ".5" and "5." are accepted while "+" or a
    // bare separator is not.
    int mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        take(text[i]);
        ++mantissaDigits;
    }
    if (text.mid(i).startsWith(separator)) {
        plain.append(QLatin1Char('.'));
        i += separator.size();
        while (i < text.size() && IsDigit(text[i])) {
            take(text[i]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    // The marker is written as "e" whichever case it had; "1e" and "1e+" are rejected because no
    // exponent digit follows.
    if (i < text.size() && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        take(QLatin1Char('e'));
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            take(text[i]);
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            take(text[i]);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a blank or a second separator, rejects the text.
    if (i != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint64 TruncatedToInteger(double value) {
    // 2^63 is exactly representable as a double while the qint64 maximum is not, hence the >=
    // test. NaN also maps to the maximum.
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (std::isnan(value) || value >= twoToThe63)
        return std::numeric_limits<qint64>::max();
    // -2^63 itself passes and converts exactly to the minimum.
    if (value < -twoToThe63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

QString GeneralFormat(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // d.dddddddddddddde[+-]x: the 15 significant digits and the decimal exponent.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    // Trailing zeros are dropped but one digit is always kept; 1234.5 leaves "12345".
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text;
    // 1.5e-6 has exponent -6 and gives "1.5E-6"; 1e15 gives "1E15".
    if (exponent >= 15 || exponent < -5) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent >= 0) {
        // 1200 has digits "12" and exponent 3, so it is padded to "1200"; for 1234.5, the 5 digits
        // exceed 4, giving "1234" + "." + "5".
        if (digits.size() <= exponent + 1)
            text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        else
            text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    } else {
        // 0.00012 has exponent -4 and digits "12", giving "0." + "000" + "12".
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    return WithLocaleSeparator(text);
}

QString FixedFormat(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Example: -0.0001 with 2 decimals formats as "-0.00"; only zeros and the point follow the
    // minus, so the minus is removed.
    if (text.startsWith(QLatin1Char('-')) &&
        text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return WithLocaleSeparator(text);
}

} // namespace NumberTexts
