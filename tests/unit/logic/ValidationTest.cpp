/*
 * Checks Logic::ValidateNewValues, which tests a list of new register values against each
 * register's limit expressions with all the new values visible at once. The fixture describes
 * LIMIT, whose upper limit refers to MAXIMUM, and BROKEN, whose lower limit cannot be parsed. It
 * then stores known values to compare against afterwards. The tests cover which failure is
 * reported first, what each ValidationVariant leaves in the value store, how a parser error
 * restores the store before it propagates, and the text of the resulting messages.
 */
#include "LogicTestRegisters.h"
#include "TestDevices.h"
#include "foundation/TextId.h"

#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/EExpressionParserError.h"

#include <TestPaths.h>

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using Logic::RawValue;
using Logic::ValidationFailure;
using Logic::ValidationVariant;
using namespace LogicTest;

// Reads straight from the logic value cache, so a test can see what validation left behind.
RawValue Stored(const char* identifier) {
    return Logic::GetCachedValue(QString::fromUtf8(identifier));
}

class Validation : public ::LogicTest::LogicTest {
protected:
    // The base SetUp runs first so the device and stored values below are built on the reset state
    // it prepares.
    void SetUp() override {
        ::LogicTest::LogicTest::SetUp();
        // LIMIT's upper limit names MAXIMUM; both are written together.
        UseDevice({RegisterSpec("LIMIT").Limits(Text("VALUE>=0"), Text("VALUE<=MAXIMUM")),
                   RegisterSpec("MAXIMUM").Limits(Text("VALUE>=10"), Plain()),
                   RegisterSpec("BROKEN").Limits(Text("VALUE>"), Plain())});
        // These are the values the configuration variant must put back after every check.
        Store("LIMIT", 5);
        Store("MAXIMUM", 10);
    }
};

// Worked numbers: with LIMIT 15 and MAXIMUM 20, 15 <= 20 passes. With MAXIMUM 12, 15 <= 12 fails,
// and the failure names LIMIT and carries its value 15.
TEST_F(Validation, ValuesWrittenTogetherAreCheckedAgainstEachOther) {
    // The upper limit of LIMIT sees the new MAXIMUM, not the stored one.
    const auto passed = Logic::ValidateNewValues(IdentifierList({"LIMIT", "MAXIMUM"}), {15, 20},
                                                 ValidationVariant::Configuration);
    EXPECT_TRUE(passed.Passed());
    EXPECT_EQ(passed.MessageId(), StringsList::NoText);
    EXPECT_TRUE(passed.Message().isEmpty());

    const auto failed = Logic::ValidateNewValues(IdentifierList({"LIMIT", "MAXIMUM"}), {15, 12},
                                                 ValidationVariant::Configuration);
    EXPECT_EQ(failed.failure, ValidationFailure::OutOfRange);
    EXPECT_EQ(failed.identifier, QStringLiteral("LIMIT"));
    EXPECT_EQ(failed.value, 15);
    EXPECT_EQ(failed.MessageId(), TextId::ValueOutOfRange);
    // The configuration variant puts the stored values back, whatever the outcome.
    EXPECT_EQ(Stored("LIMIT"), 5);
    EXPECT_EQ(Stored("MAXIMUM"), 10);
}

// Walking the cases: in {NoValue, -1} MAXIMUM comes first, so the empty entry is reported. In {-1,
// NoValue} LIMIT comes first, so its range failure wins. {9, 5} fails MAXIMUM's VALUE>=10. An
// identifier with no matching value counts as an invalid entry, and an empty list passes with an
// empty identifier.
TEST_F(Validation, FirstFailureInListOrderEndsTheCheck) {
    const struct {
        RegisterIdentifications list;
        Logic::RawValues values;
        ValidationFailure failure;
        const char* identifier;
    } cases[] = {
        // An empty entry is invalid, even where a limit would also reject it.
        {IdentifierList({"MAXIMUM"}), {NoValue}, ValidationFailure::InvalidEntry, "MAXIMUM"},
        {IdentifierList({"MAXIMUM", "LIMIT"}),
         {NoValue, -1},
         ValidationFailure::InvalidEntry,
         "MAXIMUM"},
        {IdentifierList({"LIMIT", "MAXIMUM"}),
         {-1, NoValue},
         ValidationFailure::OutOfRange,
         "LIMIT"},
        {IdentifierList({"MAXIMUM", "LIMIT"}), {9, 5}, ValidationFailure::OutOfRange, "MAXIMUM"},
        {IdentifierList({"LIMIT"}), {}, ValidationFailure::InvalidEntry, "LIMIT"}, // no value given
        {IdentifierList({}), {}, ValidationFailure::None, ""},
    };
    for (const auto& c : cases) {
        const auto result =
            Logic::ValidateNewValues(c.list, c.values, ValidationVariant::Configuration);
        EXPECT_EQ(result.failure, c.failure) << c.identifier;
        EXPECT_EQ(result.identifier, QString::fromUtf8(c.identifier));
    }
    // After six checks, some passing and some failing, the stored values are still the fixture's.
    EXPECT_EQ(Stored("LIMIT"), 5);
    EXPECT_EQ(Stored("MAXIMUM"), 10);
}

// The batch variant leaves the new values in the store whether or not they pass, so even the
// failing NoValue replaces LIMIT's 15.
TEST_F(Validation, BatchVariantKeepsTheNewValues) {
    EXPECT_TRUE(Logic::ValidateNewValues(IdentifierList({"LIMIT", "MAXIMUM"}), {15, 20},
                                         ValidationVariant::Batch)
                    .Passed());
    EXPECT_EQ(Stored("LIMIT"), 15);
    EXPECT_EQ(Stored("MAXIMUM"), 20);
    EXPECT_FALSE(
        Logic::ValidateNewValues(IdentifierList({"LIMIT"}), {NoValue}, ValidationVariant::Batch)
            .Passed());
    EXPECT_EQ(Stored("LIMIT"), NoValue);
}

// "VALUE>" makes the parser throw while BROKEN is checked, yet LIMIT is already back to 5 and
// BROKEN to NoValue when the exception arrives.
TEST_F(Validation, FailingLimitRestoresTheStoredValuesBeforeItIsRaised) {
    EXPECT_THROW((void)Logic::ValidateNewValues(IdentifierList({"LIMIT", "BROKEN"}), {7, 1},
                                                ValidationVariant::Configuration),
                 EExpressionParserError);
    EXPECT_EQ(Stored("LIMIT"), 5);
    EXPECT_EQ(Stored("BROKEN"), NoValue);
}

// The language files are loaded from the fixture folder, and the override is cleared at once so
// later lookups use the usual folder. Language 1 is then the one whose texts are expected below.
TEST_F(Validation, MessagesNameTheRegisterAndTheValue) {
    ApplicationFolder::SetOverride(TestPaths::Fixtures(QStringLiteral("logic/messages")));
    Ctranslationcontroller::LoadLanguageFiles();
    ApplicationFolder::SetOverride(QString());
    Cconfigurationcontroller::SetLanguage(1);

    const Logic::ValidationResult outOfRange{ValidationFailure::OutOfRange, QStringLiteral("LIMIT"),
                                             -15};
    EXPECT_EQ(outOfRange.Message(), QStringLiteral("Value -15 of LIMIT is out of range (LIMIT)."));
    const Logic::ValidationResult invalid{ValidationFailure::InvalidEntry,
                                          QStringLiteral("MAXIMUM"), NoValue};
    // An invalid entry's message names the register twice and carries no value, since NoValue has
    // nothing to show.
    EXPECT_EQ(invalid.Message(), QStringLiteral("MAXIMUM cannot be read; check MAXIMUM."));
}

} // namespace
