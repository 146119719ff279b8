/*
 * Checks that Wave::Parse turns ADDR=KIND:PERIOD_S:LOW:HIGH into a wave whose ValueAt follows its
 * kind, and that text that does not fit is refused with a reason.
 */
#include "sim/Wave.h"

#include <gtest/gtest.h>

namespace {

// Each kind at points of its period, and a second period like the first.
TEST(WaveTest, ValuesOverThePeriod) {
    // Shared by all cases; it matters only when a parse fails, and the assertion then prints it.
    QString error;
    const struct {
        const char* text;
        double seconds;
        int value;
    } cases[] = {
        {"32=sine:4:0:1000", 0, 500},     {"32=sine:4:0:1000", 1, 1000},
        {"32=sine:4:0:1000", 3, 0},       {"32=sine:4:0:1000", 5, 1000},
        {"7=ramp:10:100:200", 0, 100},    {"7=ramp:10:100:200", 2.5, 125},
        {"7=ramp:10:100:200", 12.5, 125}, {"7=step:2:-5:5", 0.5, -5},
        {"7=step:2:-5:5", 1.5, 5},        {"0x10=STEP:2:-5:5", 2.5, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.seconds));
        const std::optional<Wave> wave = Wave::Parse(c.text, &error);
        ASSERT_TRUE(wave) << error.toStdString();
        // Worked case: a ramp over 10 s from 100 to 200 gives 100 + 100 × 2.5 / 10 = 125 at 2.5 s,
        // and 125 again at 12.5 s, one period later.
        EXPECT_EQ(static_cast<int16_t>(wave->ValueAt(c.seconds)), c.value);
    }
    // A 0x prefix reads the address as hexadecimal.
    EXPECT_EQ(Wave::Parse("0x10=step:2:-5:5", &error)->address, 16);
}

TEST(WaveTest, ATextThatDoesNotFitIsRefusedWithItsReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"32", "ADDR=KIND:PERIOD_S:LOW:HIGH"},     {"32=sine:4:0", "ADDR=KIND:PERIOD_S:LOW:HIGH"},
        {"x=sine:4:0:1", "no register address"},   {"70000=sine:4:0:1", "no register address"},
        {"32=square:4:0:1", "sine, ramp or step"}, {"32=sine:0:0:1", "more than 0"},
        {"32=sine:-1:0:1", "more than 0"},         {"32=sine:4:0:70000", "-32768 to 65535"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh error string, so the reason found comes from this parse alone.
        QString error;
        EXPECT_FALSE(Wave::Parse(c.text, &error)) << c.text;
        EXPECT_TRUE(error.contains(c.reason)) << c.text << ": " << error.toStdString();
    }
}

} // namespace
