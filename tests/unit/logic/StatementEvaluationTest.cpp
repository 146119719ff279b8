/*
 * Checks how the register logic turns expression texts and statements into raw integer values for
 * the current device, with each TEST_P case run once per lookup way through the BothWays fixture.
 * Every test calls UseDevice first, because making a device current empties the value store, and
 * only then Store. EvaluateExpression takes a text and a VALUE and rounds the result,
 * EvaluateStatement reduces plain, expression, if and switch statements to one branch, and
 * IsStatementSet says which statements count as present.
 */
#include "LogicTestRegisters.h"

#include "description/Conditional.h"
#include "logic/EExpressionParserError.h"

#include <QLocale>

namespace {

namespace Logic = Cregisterslogiccontroller;
using namespace LogicTest;

using StatementEvaluation = BothWays;
// Runs every TEST_P of the suite for the Indexed and the Literal way, named by WayName.
LOGIC_TEST_BOTH_WAYS(StatementEvaluation);

// The cases show rounding toward positive infinity: 2.1 gives 3, -2.9 gives -2, -0.5 gives 0 and
// 21/2 = 10.5 gives 11. B*2 goes past the top of the 64-bit range and clamps to the top, which
// equals NoValue, and -B*2 clamps to the bottom.
TEST_P(StatementEvaluation, ResultsAreRoundedUpToIntegers) {
    UseDevice({RegisterSpec("A"), RegisterSpec("B")});
    Store("A", 10);
    const struct {
        const char* text;
        Logic::RawValue value;
        Logic::RawValue expected;
    } cases[] = {
        {"2.0000001", 0, 3},
        {"-0.5", 0, 0},
        {"2.1", 0, 3},
        {"-2.9", 0, -2},
        {"5", 0, 5},
        {"TRUE", 0, 1},
        {"false", 0, 0},
        {"VALUE*2", 21, 42},
        {"VALUE/2", 21, 11},
        {"A+1", 0, 11},
        {"a+1", 0, 11}, // variable names ignore letter case
        {"B>0", 0, 1},  // B has no value: 9223372036854775807
        // Beyond the 64-bit range a result gives the nearest end of it.
        {"B", 0, Logic::NoValue},
        {"B*2", 0, Logic::NoValue},
        {"-B*2", 0, std::numeric_limits<Logic::RawValue>::min()},
        {"VALUE", Logic::NoValue, Logic::NoValue},
        {"VALUE", -123456789012LL, -123456789012LL},
    };
    // VALUE is the case's second column; the text is streamed so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(Logic::EvaluateExpression(QString::fromUtf8(c.text), c.value), c.expected)
            << c.text;
}

// Registers override variables and constants of the same name in any letter case. MODE, coming
// after Mode, wins for both spellings, and value, True and pi replace VALUE, TRUE and PI, so the
// VALUE of 7 passed in is never seen.
TEST_P(StatementEvaluation, LaterRegistersReplaceVariablesOfTheSameName) {
    UseDevice({RegisterSpec("Mode"), RegisterSpec("MODE"), RegisterSpec("value"),
               RegisterSpec("True"), RegisterSpec("pi"), RegisterSpec("x")});
    Store("Mode", 1);
    Store("MODE", 2);
    Store("value", 30);
    Store("True", 40);
    Store("pi", 50);
    const struct {
        const char* text;
        Logic::RawValue expected;
    } cases[] = {
        {"mode", 2}, {"Mode", 2},  {"VALUE", 30},         {"TRUE", 40},
        {"PI", 50},  {"FALSE", 0}, {"X", Logic::NoValue}, // register x has no value
        {"Y", 0},
    };
    // FALSE keeps its meaning, and Y, which no register names, gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(Logic::EvaluateExpression(QString::fromUtf8(c.text), 7), c.expected) << c.text;
}

// The invalid register name TEMP-1 makes every evaluation fail, even for texts that never mention
// it and for the syntax error 1+. The message names TEMP-1, the earlier of the two invalid names.
TEST_P(StatementEvaluation, IdentifierThatIsNoVariableNameFailsEveryEvaluation) {
    UseDevice({RegisterSpec("LEVEL"), RegisterSpec("TEMP-1"), RegisterSpec("9LIVES")});
    for (const char* text : {"TRUE", "LEVEL+1", "1+"}) {
        try {
            Logic::EvaluateExpression(QString::fromUtf8(text), 0);
            ADD_FAILURE() << text << " evaluated";
        } catch (const EExpressionParserError& error) {
            EXPECT_EQ(error.GetMessage(), QStringLiteral("TEMP-1 is not a valid variable name."))
                << text;
        }
    }
}

// Under the Turkish locale the upper case of i is the dotted İ, so a locale-dependent case mapping
// would make ratio and RATIO differ; the fixture resets the locale afterwards.
TEST_P(StatementEvaluation, VariableNamesDoNotDependOnTheUsersLocale) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    UseDevice({RegisterSpec("ratio")});
    Store("ratio", 4);
    EXPECT_EQ(Logic::EvaluateExpression(QStringLiteral("RATIO*2"), 0), 8);
}

TEST_P(StatementEvaluation, EvaluatorErrorsReachTheCaller) {
    UseDevice({RegisterSpec("A")});
    EXPECT_THROW(Logic::EvaluateExpression(QStringLiteral("1+"), 0), EExpressionParserError);
    EXPECT_THROW(Logic::EvaluateExpression(QStringLiteral("UNKNOWN"), 0), EExpressionParserError);
    // A has no value, so A-A is 0 and the division fails at evaluation.
    EXPECT_THROW(Logic::EvaluateExpression(QStringLiteral("1/(A-A)"), 0), EExpressionParserError);
    EXPECT_THROW(Logic::EvaluateExpression(QString(), 0), EExpressionParserError);
}

// In the if cases the untaken branch holds 1+, which throws if evaluated, so a passing case shows
// only one branch runs. Plain, null and empty Conditional statements give 0. Keys 01 and +1 do not
// match a selector of 1; VALUE/2 = 2.5 rounds up to key 3; of duplicate keys the first wins.
TEST_P(StatementEvaluation, ConditionalsTakeOneBranch) {
    UseDevice({RegisterSpec("MODE")});
    Store("MODE", 1);
    const struct {
        const char* name;
        StatementPtr statement;
        Logic::RawValue value;
        Logic::RawValue expected;
    } cases[] = {
        {"plain", Plain(), 5, 0},
        {"missing", nullptr, 5, 0},
        {"plain conditional", std::make_shared<Conditional>(), 5, 0},
        {"expression", Text("VALUE+1"), 5, 6},
        {"if then", If("MODE=1", Text("VALUE*10"), Text("1+")), 5, 50},
        {"if else", If("MODE=2", Text("1+"), Text("VALUE-1")), 5, 4},
        {"if plain else", If("0", Text("1"), Plain()), 5, 0},
        {"nested", If("1", If("VALUE>3", Text("100"), Text("200")), Plain()), 5, 100},
        {"switch 1",
         Switch("VALUE", {{"01", Text("10")}, {"+1", Text("20")}, {"1", Text("30")}}, Text("40")),
         1, 30},
        {"switch negative", Switch("VALUE", {{"-3", Text("7")}}, Text("8")), -3, 7},
        {"switch default", Switch("VALUE", {{"1", Text("10")}}, Text("VALUE*3")), 4, 12},
        {"switch plain default", Switch("VALUE", {{"1", Text("10")}}, Plain()), 2, 0},
        {"switch rounded key", Switch("VALUE/2", {{"3", Text("9")}}, Plain()), 5, 9},
        {"first matching case", Switch("MODE", {{"1", Text("1")}, {"1", Text("2")}}, Plain()), 0,
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Logic::EvaluateStatement(c.statement, c.value), c.expected) << c.name;
}

// Only null and a plain statement count as unset; an empty text, a Conditional with no condition
// and if or switch statements with plain branches are all set.
TEST(StatementPresence, ExpressionsAndConditionalsAreSet) {
    EXPECT_FALSE(Logic::IsStatementSet(nullptr));
    EXPECT_FALSE(Logic::IsStatementSet(Plain()));
    EXPECT_TRUE(Logic::IsStatementSet(Text("")));
    EXPECT_TRUE(Logic::IsStatementSet(std::make_shared<Conditional>()));
    EXPECT_TRUE(Logic::IsStatementSet(If("1", Plain(), Plain())));
    EXPECT_TRUE(Logic::IsStatementSet(Switch("1", {}, Plain())));
}

} // namespace
