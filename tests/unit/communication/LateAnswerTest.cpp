// A device slower than the link's wait: its answers arrive after the link has given up on the
// request, while a later request of the same shape waits. Read answers name no register, so
// the link must never take one register's late answer for another's.
#include "ResultPrinting.h"
#include "TimedLine.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

constexpr int Baud115200 = 7;
constexpr int TimeoutMs = 100;
const std::vector<uint16_t> Values = {0x141E, 0x0021, 0x0300, 0x0BB8};

class LateAnswerTest : public ::testing::Test {
protected:
    void SetUp() override { ModbusRTUPort::ForgetLearntLines(); }
    void TearDown() override { ModbusRTUPort::ForgetLearntLines(); }

    std::shared_ptr<TimedLine> SlowDevice(int turnaroundMs, bool oneAtATime = false) {
        auto line = std::make_shared<TimedLine>();
        line->turnaroundMs = turnaroundMs;
        line->oneAtATime = oneAtATime;
        line->device = HoldingRegisters(1, Values);
        return line;
    }

    // Reads every register once per operation, as a screen read does; each operation opens
    // the port anew. Returns what each read gave (nothing for a failure).
    static std::vector<std::optional<uint16_t>> ReadAll(const std::shared_ptr<TimedLine>& line,
                                                        int operations) {
        std::vector<std::optional<uint16_t>> results;
        for (int operation = 0; operation < operations; ++operation) {
            ModbusRTUPort link{std::make_unique<TimedSerialPort>(line)};
            EXPECT_EQ(link.Open("ttyUSB0", Baud115200, 3, 2, 0, TimeoutMs),
                      ModbusRTUPort::OpenOutcome::Opened);
            for (uint16_t reg = 0; reg < uint16_t(Values.size()); ++reg) {
                uint16_t value = 0xFFFF;
                const bool done =
                    link.Request(1, 3, reg, 1, &value) == ModbusRTUPort::Outcome::Done;
                results.push_back(done ? std::optional<uint16_t>(value) : std::nullopt);
            }
            EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
        }
        return results;
    }
};

// Answers a little, well and far later than TIMEOUT, from a device that answers every request
// on its own time and from one that takes them one at a time (so that the answers to a
// request's attempts queue up): each read gives its own register's value or fails; a device
// up to 2.5 times TIMEOUT late is read completely.
TEST_F(LateAnswerTest, NoReadIsGivenAnotherRegistersValue) {
    const struct {
        int turnaroundMs;
        bool allRead;
    } cases[] = {{20, true},   {130, true},  {180, true},  {250, true},
                 {400, false}, {500, false}, {700, false}, {1500, false}};
    for (const auto& c : cases)
        for (const bool oneAtATime : {false, true}) {
            SCOPED_TRACE(c.turnaroundMs);
            SCOPED_TRACE(oneAtATime ? "one request at a time" : "every request on its own time");
            ModbusRTUPort::ForgetLearntLines();
            const auto line = SlowDevice(c.turnaroundMs, oneAtATime);
            const auto results = ReadAll(line, 3);
            size_t read = 0;
            for (size_t i = 0; i < results.size(); ++i) {
                if (!results[i])
                    continue;
                ++read;
                EXPECT_EQ(*results[i], Values[i % Values.size()]) << "read " << i;
            }
            if (c.allRead) {
                EXPECT_EQ(read, results.size());
            }
        }
}

// The issue as first seen: register 0's first attempt times out, its answer arrives during the
// retry, and the retry's own answer arrives while register 1 waits. Register 1 must get 0x0021,
// not register 0's 0x141E.
TEST_F(LateAnswerTest, ARetrysOwnAnswerIsNotTakenForTheNextRegister) {
    const auto line = SlowDevice(250);
    ModbusRTUPort link{std::make_unique<TimedSerialPort>(line)};
    ASSERT_EQ(link.Open("ttyUSB0", Baud115200, 3, 2, 0, TimeoutMs),
              ModbusRTUPort::OpenOutcome::Opened);
    uint16_t first = 0;
    uint16_t second = 0;
    ASSERT_EQ(link.Request(1, 3, 0, 1, &first), ModbusRTUPort::Outcome::Done);
    ASSERT_EQ(link.Request(1, 3, 1, 1, &second), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(first, 0x141E);
    EXPECT_EQ(second, 0x0021);
    // Register 0's second answer was still to come when register 1 went out.
    ASSERT_GE(line->written.size(), 3u);
}

// A late answer to this very request, arriving while the link listens for quiet, is taken at
// once and teaches the link to wait longer: the next read needs one attempt.
TEST_F(LateAnswerTest, ALateAnswerIsTakenAndLearnt) {
    const auto line = SlowDevice(180);
    ModbusRTUPort link{std::make_unique<TimedSerialPort>(line)};
    ASSERT_EQ(link.Open("ttyUSB0", Baud115200, 3, 2, 0, TimeoutMs),
              ModbusRTUPort::OpenOutcome::Opened);
    uint16_t value = 0;
    ASSERT_EQ(link.Request(1, 3, 2, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 0x0300);
    EXPECT_EQ(line->written.size(), 1u);
    const auto late = link.TakeLateAnswer();
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->slave, 1);
    EXPECT_GE(late->turnaroundMs, 180);
    EXPECT_LE(late->turnaroundMs, 185);
    EXPECT_EQ(late->timeoutMs, TimeoutMs);
    EXPECT_FALSE(link.TakeLateAnswer().has_value()); // said once
    EXPECT_GE(link.AnswerWaitMs(), 270);

    ASSERT_EQ(link.Request(1, 3, 3, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 0x0BB8);
    EXPECT_EQ(line->written.size(), 2u);
    EXPECT_FALSE(link.TakeLateAnswer().has_value());

    // What was learnt stays with the port for the next operation.
    ASSERT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    ModbusRTUPort next{std::make_unique<TimedSerialPort>(line)};
    ASSERT_EQ(next.Open("ttyUSB0", Baud115200, 3, 2, 0, TimeoutMs),
              ModbusRTUPort::OpenOutcome::Opened);
    EXPECT_GE(next.AnswerWaitMs(), 270);
}

// The learnt wait is bounded, and a line that never falls quiet cannot hold the link for ever.
TEST_F(LateAnswerTest, WaitsAreBounded) {
    auto line = std::make_shared<TimedLine>();
    for (int64_t ms = 0; ms < 60'000; ms += 5)
        line->unbidden.emplace_back(ms, Bytes{0x55});
    ModbusRTUPort link{std::make_unique<TimedSerialPort>(line)};
    ASSERT_EQ(link.Open("ttyUSB0", Baud115200, 3, 2, 0, TimeoutMs),
              ModbusRTUPort::OpenOutcome::Opened);
    uint16_t value = 0;
    EXPECT_EQ(link.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_LE(line->nowUs, 3 * (2 * ModbusRTUPort::LongestTurnaroundMs + 500) * 1000);
    EXPECT_LE(link.AnswerWaitMs(), ModbusRTUPort::LongestTurnaroundMs);
}

} // namespace
