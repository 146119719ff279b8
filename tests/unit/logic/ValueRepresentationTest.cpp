/*
 * Checks how Logic::DisplayText and Logic::ParseText present a register's raw value and read
 * edited text back. The representation comes from the register's type, choice list, decimal
 * places, prefix and suffix, and display and reverse formulae. UseRepresentationDevice describes
 * one register per feature, and the tests store raw values before reading display texts. The tests
 * also cover the locale's decimal separator, the texts of a choice list, and parser errors that
 * reach the caller.
 */
#include "LogicTestRegisters.h"

#include "foundation/ApplicationError.h"
#include "logic/EExpressionParserError.h"

#include <QLocale>

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using Logic::RawValue;
using namespace LogicTest;

using ValueRepresentation = ::LogicTest::LogicTest;

// DisplayText formats the register's stored value, so callers must Store the value first.
QString Shown(const char* identifier) {
    return Logic::DisplayText(QString::fromUtf8(identifier));
}

// ParseText returns the raw value for a text, or throws ApplicationError when the text does not
// fit the register.
RawValue Parsed(const char* identifier, const char* text) {
    return Logic::ParseText(QString::fromUtf8(identifier), QString::fromUtf8(text));
}

// DECREG takes its decimal count from the stored value of PLACES, so tests store PLACES before
// showing or parsing DECREG. DECNEG (-1), DEC0 and DECNONE (empty) show no decimal point.
// RUNAWAY's 5000 places make display throw.
void UseRepresentationDevice() {
    UseDevice({
        RegisterSpec("PLAIN"),
        RegisterSpec("HEX").Type("hexa"),
        RegisterSpec("BIN").Type("bin"),
        RegisterSpec("BCD").Type("BCD"),
        RegisterSpec("SWITCH").Representation(Choices({{"0", "Off"}, {"1", "On"}})),
        RegisterSpec("DEC1").Representation(Decimals("1")),
        RegisterSpec("DEC1F").Type("float").Representation(Decimals("1")),
        RegisterSpec("DEC2").Representation(Decimals("2")),
        RegisterSpec("DEC0").Representation(Decimals("0")),
        RegisterSpec("DECNEG").Representation(Decimals("-1")),
        RegisterSpec("DECREG").Representation(Decimals("PLACES")),
        RegisterSpec("DECNONE").Representation(Decimals("")),
        RegisterSpec("PLACES"),
        RegisterSpec("LEVEL").Affixes("Lv ", ""),
        RegisterSpec("CURRENT").Affixes("", " mA"),
        RegisterSpec("BINMA").Type("bin").Affixes("", " mA"),
        RegisterSpec("DOUBLED").Formulae(Text("VALUE*2"), Text("VALUE/2")),
        RegisterSpec("BCDHALF").Type("BCD1").Formulae(Plain(), Text("VALUE/2")),
        RegisterSpec("RUNAWAY").Representation(Decimals("5000")),
    });
}

// Worked numbers: DEC1 divides by ten (253 gives "25.3", 0 gives "0.0"). DEC2 pads the fraction (5
// gives "0.05"). SWITCH shows an empty text for 2, which has no choice. DOUBLED applies VALUE*2,
// so 10 shows as "20".
TEST_F(ValueRepresentation, DisplayTexts) {
    UseRepresentationDevice();
    Store("PLACES", 2);
    const struct {
        const char* identifier;
        RawValue value;
        const char* text;
    } cases[] = {
        {"PLAIN", -1, "-1"},       {"HEX", 255, "00FF"},      {"BIN", 5, "0000000000000101"},
        {"BCD", 0x0012, "0012"},   {"BCD", 0x00AB, "00"},     {"SWITCH", 1, "On"},
        {"SWITCH", 0, "Off"},      {"SWITCH", 2, ""},         {"DEC1", 253, "25.3"},
        {"DEC1", -253, "-25.3"},   {"DEC1", 0, "0.0"},        {"DEC2", 1234, "12.34"},
        {"DEC2", 5, "0.05"},       {"DEC0", 1234, "1234"},    {"DECNEG", 1234, "1234"},
        {"DECREG", 1234, "12.34"}, {"DECNONE", 1234, "1234"}, {"LEVEL", 7, "Lv 7"},
        {"CURRENT", 12, "12 mA"},  {"DOUBLED", 10, "20"},
    };
    for (const auto& c : cases) {
        Store(c.identifier, c.value);
        EXPECT_EQ(Shown(c.identifier), QString::fromUtf8(c.text)) << c.identifier << " " << c.value;
    }
    // Without a value every register shows the empty text.
    for (const char* identifier : {"PLAIN", "SWITCH", "LEVEL", "DEC1", "NONE"}) {
        // NONE is not on the device, yet it still shows the empty text instead of failing.
        Store(identifier, NoValue);
        EXPECT_EQ(Shown(identifier), QString()) << identifier;
    }
    // Scaling by 5000 decimal places cannot be formatted, and the failure comes back as
    // ApplicationError.
    Store("RUNAWAY", 1);
    EXPECT_THROW(Shown("RUNAWAY"), ApplicationError);
}

// Choice texts match without regard to case. A prefix is cut by its length, not its content.
// DEC1F, of type "float", truncates 25.35 to 253, while integer DEC1 refuses it. BINMA without its
// suffix leaves an empty text, read as 0. DOUBLED's VALUE/2 turns 21 into 11.
TEST_F(ValueRepresentation, EditedTexts) {
    UseRepresentationDevice();
    Store("PLACES", 2);
    const struct {
        const char* identifier;
        const char* text;
        RawValue value;
    } cases[] = {
        {"PLAIN", "", NoValue},
        {"PLAIN", "-1", -1},
        {"HEX", "FF", 255},
        {"HEX", "0FF", 255},
        {"BIN", "101", 5},
        {"BIN", "1x1", 5},
        {"BCD", "12", 0x12},
        {"SWITCH", "On", 1},
        {"SWITCH", "on", 1},
        {"SWITCH", "OFF", 0},
        {"DEC1", "25.3", 253},
        {"DEC1F", "25.35", 253},
        {"DEC2", "12.34", 1234},
        {"DECREG", "12.34", 1234},
        {"DEC0", "1234", 1234},
        {"DECNONE", "1234", 1234},
        {"LEVEL", "Lv 7", 7},
        {"LEVEL", "xx 7", 7}, // the prefix is dropped by its length
        {"CURRENT", "12 mA", 12},
        {"BINMA", "101", 0}, // without its suffix the text is empty, which "bin" reads as 0
        {"DOUBLED", "21", 11},
        {"BCDHALF", "x", NoValue}, // an unread entry stays unread under the reverse formula
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.identifier, c.text), c.value) << c.identifier << " " << c.text;

    // A missing suffix throws for CURRENT, unlike BINMA above, where the cut still leaves a text
    // to read.
    const struct {
        const char* identifier;
        const char* text;
    } failures[] = {
        {"PLAIN", "abc"},  {"SWITCH", "Maybe"}, {"DEC1", "25.35"}, // 253.5 is no integer
        {"CURRENT", "12"},                                         // lacks its suffix
        {"HEX", "XYZ"},
    };
    for (const auto& c : failures)
        EXPECT_THROW(Parsed(c.identifier, c.text), ApplicationError)
            << c.identifier << " " << c.text;
}

// With a German default locale the comma is the only separator accepted or shown, and no digit
// grouping is added: 1234567 with two places shows "12345,67".
TEST_F(ValueRepresentation, DecimalScalingUsesTheLocalesSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UseRepresentationDevice();
    Store("DEC1", 253);
    EXPECT_EQ(Shown("DEC1"), QStringLiteral("25,3"));
    EXPECT_EQ(Parsed("DEC1", "25,3"), 253);
    EXPECT_EQ(Parsed("DEC1F", "25,35"), 253);
    EXPECT_THROW(Parsed("DEC1", "25.3"), ApplicationError); // "." is no separator here
    Store("DEC2", 1234567);
    EXPECT_EQ(Shown("DEC2"), QStringLiteral("12345,67")); // no grouping
}

// Gives the choice texts in list order, and an empty list for a register without choices or one
// not on the device.
TEST_F(ValueRepresentation, EnumerationTexts) {
    UseRepresentationDevice();
    EXPECT_EQ(Logic::EnumerationTexts(QStringLiteral("SWITCH")), QStringList({"Off", "On"}));
    EXPECT_TRUE(Logic::EnumerationTexts(QStringLiteral("PLAIN")).isEmpty());
    EXPECT_TRUE(Logic::EnumerationTexts(QStringLiteral("NONE")).isEmpty());
}

// Replaces the device with one whose formulae do not parse; both directions pass the parser's
// exception on unchanged.
TEST_F(ValueRepresentation, FormulaFailuresReachTheCaller) {
    UseDevice({RegisterSpec("BROKEN").Formulae(Text("VALUE*"), Text("VALUE/"))});
    Store("BROKEN", 1);
    EXPECT_THROW(Shown("BROKEN"), EExpressionParserError);
    EXPECT_THROW(Parsed("BROKEN", "1"), EExpressionParserError);
}

} // namespace
