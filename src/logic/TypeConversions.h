#pragma once

#include "description/TypeConversion.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>

// The type conversion step of a register's formatting: raw value to text by the TargetType
// word and back. Words are compared without regard to letter case; an unknown or empty word
// means signed decimal.
namespace TypeConversions {

enum class TypeWord { Decimal, Float, Hexadecimal, Binary, Bcd, Bcd1, Bcd2 };

TypeWord WordOf(const QString& word);

// Signed decimal whenever SourceType is not "int" or "integer". Raises ApplicationError when a
// "BCD1" or "BCD2" value keeps fewer than three decimal digits.
QString ToText(const TypeConversion& conversion, Cregisterslogiccontroller::RawValue value);
// Whether ToText gives a decimal number (signed decimal, floating point or BCD digits) rather
// than hexadecimal or binary digits.
bool ShowsDecimalNumber(const TypeConversion& conversion);
// By TargetType alone. Raises ApplicationError for a text that the type cannot read, except
// that "bin" reads anything and "BCD1"/"BCD2" give NoValue for a text that is not an integer.
Cregisterslogiccontroller::RawValue FromText(const TypeConversion& conversion, const QString& text);

} // namespace TypeConversions
