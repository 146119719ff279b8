#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// Numbers as the register logic reads and writes them. Readers accept exactly the form
// described, without blanks, and give nothing otherwise. Floating-point texts use the decimal
// separator of the user's locale (QLocale()).
namespace NumberTexts {

// [+|-]digits within the signed 64-bit range.
std::optional<qint64> ReadDecimalInteger(QStringView text);
// Hexadecimal digits (either case) of at most 64 significant bits; 16 digits from 8 up read
// as a negative number (two's complement).
std::optional<qint64> ReadHexadecimal(QStringView text);
// [+|-]digits[separator digits][E[+|-]digits], or [+|-]separator digits..., finite.
std::optional<double> ReadFloat(QStringView text);

// Toward zero; beyond the 64-bit range the nearest end of it.
qint64 TruncatedToInteger(double value);

// General format with 15 significant digits: fixed notation while the number has at most 15
// digits before the separator and is not below 0.00001, otherwise exponent notation such as
// 1E15 or 1.5E-6 (no plus sign, no leading zeros in the exponent). INF, -INF and NAN for
// values that are not finite.
QString GeneralFormat(double value);
// Exactly decimals digits after the separator (none for 0), no grouping; no minus sign on a
// text that shows zero.
QString FixedFormat(double value, int decimals);

} // namespace NumberTexts
