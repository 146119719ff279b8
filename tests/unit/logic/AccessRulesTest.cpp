/*
 * Checks register access rules and limits. The writable, displayable and dynamic conditions are
 * evaluated against the values that Store puts in the cache. The lower and upper limits are
 * evaluated with VALUE bound to a candidate value. Every test runs for both lookup ways.
 */
#include "LogicTestRegisters.h"

#include "logic/EExpressionParserError.h"

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using namespace LogicTest;

using AccessRules = BothWays;
LOGIC_TEST_BOTH_WAYS(AccessRules);

TEST_P(AccessRules, ConditionsSeeTheCurrentValues) {
    UseDevice({RegisterSpec("MODE"), RegisterSpec("SETPOINT").Writable(Text("MODE=1")),
               RegisterSpec("ALARM").Displayable(Text("MODE<>0")).Dynamic(Text("VALUE>100")),
               RegisterSpec("EMPTY").Writable(Plain()).Displayable(Plain()).Dynamic(Plain())});
    const auto id = [](const char* identifier) { return QString::fromUtf8(identifier); };

    // MODE unread: 9223372036854775807 is not 1.
    EXPECT_FALSE(Logic::IsWritable(id("SETPOINT")));
    // Each Store replaces the cached value, so each check sees only the latest one: MODE 1
    // satisfies SETPOINT's MODE=1, and MODE 2 does not.
    Store("MODE", 1);
    EXPECT_TRUE(Logic::IsWritable(id("SETPOINT")));
    Store("MODE", 2);
    EXPECT_FALSE(Logic::IsWritable(id("SETPOINT")));
    Store("MODE", 0);
    // ALARM's displayable rule is MODE<>0, so MODE 0 hides it and MODE 1 shows it.
    EXPECT_FALSE(Logic::IsDisplayable(id("ALARM")));
    Store("MODE", 1);
    EXPECT_TRUE(Logic::IsDisplayable(id("ALARM")));

    // In the dynamic rule, VALUE is the register's own cached value: 101 passes VALUE>100, and 100
    // fails the strict comparison.
    Store("ALARM", 101);
    EXPECT_TRUE(Logic::IsDynamic(id("ALARM")));
    Store("ALARM", 100);
    EXPECT_FALSE(Logic::IsDynamic(id("ALARM")));

    // The readers' defaults, plain statements and a register that does not exist.
    EXPECT_TRUE(Logic::IsWritable(id("MODE")));
    EXPECT_TRUE(Logic::IsDisplayable(id("MODE")));
    EXPECT_FALSE(Logic::IsDynamic(id("MODE")));
    // A plain statement with no text counts as false for all three checks, and so does an
    // identifier with no register.
    for (const char* identifier : {"EMPTY", "NONE"}) {
        EXPECT_FALSE(Logic::IsWritable(id(identifier))) << identifier;
        EXPECT_FALSE(Logic::IsDisplayable(id(identifier))) << identifier;
        EXPECT_FALSE(Logic::IsDynamic(id(identifier))) << identifier;
    }
}

TEST_P(AccessRules, LimitsAreConditionsOnTheValue) {
    UseDevice({RegisterSpec("LOW").Limits(Text("VALUE>=10"), Plain()),
               RegisterSpec("BOTH").Limits(Text("VALUE>=0"), Text("VALUE<=100")),
               RegisterSpec("NONE").Limits(Plain(), Plain()), RegisterSpec("DEFAULTS"),
               RegisterSpec("UPPER").Limits(Plain(), Text("VALUE<=MAXIMUM")),
               RegisterSpec("MAXIMUM"), RegisterSpec("BROKEN").Limits(Text("VALUE>"), Plain())});
    // UPPER's limit reads MAXIMUM from the cache, so 50 is in range and 51 is not.
    Store("MAXIMUM", 50);
    const struct {
        const char* identifier;
        Logic::RawValue value;
        bool inRange;
    } cases[] = {
        {"LOW", 10, true},    {"LOW", 9, false},      {"LOW", 1000000000, true},
        {"BOTH", -1, false},  {"BOTH", 0, true},      {"BOTH", 100, true},
        {"BOTH", 101, false}, {"NONE", -99999, true}, {"DEFAULTS", NoValue, true},
        {"UPPER", 50, true},  {"UPPER", 51, false},   {"ABSENT", 5, true},
    };
    // Plain limits, default "true" limits and an absent register all count as in range, even
    // NoValue for DEFAULTS; LOW at 1000000000 shows there is no hidden upper bound.
    for (const auto& c : cases)
        EXPECT_EQ(Logic::InRange(QString::fromUtf8(c.identifier), c.value), c.inRange)
            << c.identifier << " " << c.value;
    // A limit text that cannot be parsed throws the parser error instead of answering false.
    EXPECT_THROW(Logic::InRange(QStringLiteral("BROKEN"), 1), EExpressionParserError);
}

} // namespace
