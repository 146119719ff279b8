/*
 * Checks that TypeConversions::ToText and FromText turn raw register values into text and back
 * according to the target type, with the type names matched without regard to case. Each test
 * builds its TypeConversion through Conversion, which defaults the source type to "int". Under any
 * other source type, ToText gives plain signed decimal. Failures surface as ApplicationError,
 * except where a signed BCD text cannot be read at all, which gives NoValue.
 */
#include "LogicTestRegisters.h"

#include "foundation/ApplicationError.h"
#include "logic/TypeConversions.h"

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using Logic::RawValue;

// Takes the target first so cases can leave out the source, but hands the two to the
// TypeConversion constructor as source then target.
TypeConversion Conversion(const char* target, const char* source = "int") {
    return TypeConversion(QString::fromUtf8(source), QString::fromUtf8(target));
}

// Worked cases: "hexa" pads to at least four digits (255 gives "00FF"), and -1 shows all sixteen
// digits of the 64-bit word. "bin" pads to sixteen digits. Plain "BCD" keeps the digits before the
// first nibble above 9, so 0x12AB gives "12". "float" switches to exponent form at 1E15 and keeps
// fifteen significant digits.
TEST(TypeConversion, RawValuesAsText) {
    const struct {
        const char* target;
        const char* source;
        RawValue value;
        const char* text;
    } cases[] = {
        {"int", "int", -1, "-1"}, // the device word FFFF
        {"integer", "INT", 1234, "1234"},
        {"", "int", 42, "42"},
        {"unknown", "int", -42, "-42"},
        {"float", "int", 1234, "1234"},
        {"Double", "int", -999999999999999LL, "-999999999999999"},
        {"float", "int", 1000000000000000LL, "1E15"},
        {"float", "int", -1000000000000000LL, "-1E15"},
        {"float", "int", 1234567890123456LL, "1.23456789012346E15"},
        {"hexa", "int", 255, "00FF"},
        {"HEXADECIMAL", "int", 74565, "12345"},
        {"hexa", "int", -1, "FFFFFFFFFFFFFFFF"},
        {"bin", "int", 5, "0000000000000101"},
        {"binary", "int", 0, "0000000000000000"},
        {"bin", "int", 70000, "10001000101110000"},
        {"bin", "int", -1, "11111111111111111111111111111111"},
        {"BCD", "int", 0x1234, "1234"},
        {"bcd", "int", 0x0012, "0012"},
        {"BCD", "int", 0x12AB, "12"},
        {"BCD", "int", 0x00AB, "00"},
        {"BCD1", "int", 0x000000012345LL, "12345"},
        {"BCD1", "int", 0x100000012345LL, "-12345"},
        {"BCD1", "int", 0x190000012345LL, "-12345"}, // the second digit is ignored
        {"BCD2", "int", 12345, "12345"},
        {"BCD2", "int", 100000012345LL, "-12345"},
        {"BCD2", "int", 150000012345LL, "-12345"},
        // Any SourceType but "int" or "integer" shows signed decimal.
        {"hexa", "float", 255, "255"},
        {"bin", "", 5, "5"},
    };
    // The target and value are streamed into the failure message so a failing row can be found in
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ(TypeConversions::ToText(Conversion(c.target, c.source), c.value),
                  QString::fromUtf8(c.text))
            << c.target << " " << c.value;
    // Fewer than three decimal digits left.
    EXPECT_THROW(TypeConversions::ToText(Conversion("BCD1"), 0xAAAAAAAAAAAALL), ApplicationError);
}

// Worked cases: "float" truncates toward zero (-2.7 gives -2). "hexa" wraps sixteen F digits to
// -1. "bin" skips characters other than 0 and 1 ("1x1" gives 5) and reads an empty text as 0. The
// signed BCD types return NoValue for an unreadable text instead of throwing.
TEST(TypeConversion, TextsAsRawValues) {
    const struct {
        const char* target;
        const char* text;
        RawValue value;
    } cases[] = {
        {"int", "12", 12},
        {"int", "-7", -7},
        {"int", "+7", 7},
        {"int", "-9223372036854775808", std::numeric_limits<RawValue>::min()},
        {"other", "15", 15},
        {"float", "25.3", 25},
        {"float", "-2.7", -2},
        {"float", "1E3", 1000},
        {"float", "1.5e-3", 0},
        {"hexa", "FF", 255},
        {"hexa", "0FF", 255},
        {"hexa", "ff", 255},
        {"hexa", "FFFFFFFFFFFFFFFF", -1},
        {"bin", "101", 5},
        {"bin", "0101", 5},
        {"bin", "1x1", 5},
        {"bin", "", 0},
        {"BCD", "12", 0x12},
        {"BCD", "1234", 0x1234},
        {"BCD1", "12345", 0x000000012345LL},
        {"BCD1", "-12345", 0x100000012345LL},
        {"BCD1", "12345678901", 0x0112345678901LL}, // overflow digit
        {"BCD1", "1.5", NoValue},
        {"BCD1", "", NoValue},
        {"BCD2", "12345", 12345},
        {"BCD2", "-12345", 150000012345LL}, // second digit: six characters minus one
        {"BCD2", "-123456789", 190123456789LL},
        {"BCD2", "x", NoValue},
    };
    // FromText is called with the default "int" source, so only the target type decides how the
    // text is read.
    for (const auto& c : cases)
        EXPECT_EQ(TypeConversions::FromText(Conversion(c.target), QString::fromUtf8(c.text)),
                  c.value)
            << c.target << " " << c.text;

    // Texts that throw rather than give NoValue: a leading space, a number beyond the 64-bit
    // range, a "0x" prefix, seventeen hex digits, a float beyond 1E30, and a minus sign for
    // unsigned "BCD".
    const struct {
        const char* target;
        const char* text;
    } failures[] = {
        {"int", "1x"},    {"int", ""},
        {"int", " 5"},    {"int", "9223372036854775808"},
        {"int", "25.3"},  {"float", "abc"},
        {"float", ""},    {"float", "1E30"},
        {"hexa", "G"},    {"hexa", ""},
        {"hexa", "0x1F"}, {"hexa", "10000000000000000"},
        {"BCD", "-12"},   {"BCD2", "-1234567890"}, // eleven characters: no second digit for them
    };
    for (const auto& c : failures)
        EXPECT_THROW(TypeConversions::FromText(Conversion(c.target), QString::fromUtf8(c.text)),
                     ApplicationError)
            << c.target << " " << c.text;
}

// Every listed text must come back unchanged from FromText followed by ToText, for both signed BCD
// encodings, including the ten-digit and negative nine-digit limits.
TEST(TypeConversion, SignedBcdRoundTrips) {
    for (const char* target : {"BCD1", "BCD2"})
        for (const char* text : {"0", "7", "12345", "-12345", "-1", "9999999999", "-999999999"}) {
            const RawValue raw =
                TypeConversions::FromText(Conversion(target), QString::fromUtf8(text));
            EXPECT_EQ(TypeConversions::ToText(Conversion(target), raw), QString::fromUtf8(text))
                << target << " " << text;
        }
}

} // namespace
