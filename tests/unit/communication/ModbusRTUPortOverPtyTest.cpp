/*
 * Runs ModbusRTUPort over a real pseudo-terminal against a simulated device on its own thread.
 * Each test sets registers and fault switches on the device, opens a port and makes requests. It
 * then checks the outcomes and also what the device received: the frames, their count and the
 * changed registers. The faults cover an echoing line, silence, a spoilt CRC on every Nth answer,
 * a reply delay and a device that stops after some number of requests.
 */
#include "ResultPrinting.h"
#include "SimulatorThread.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

// The link on a real pseudo-terminal against the simulated device, fault switches included.
class ModbusRTUPortOverPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test with the simulator's error text if the device thread did not start.
        ASSERT_TRUE(simulator.IsRunning()) << simulator.Error().toStdString();
        // Clears echo knowledge learnt on lines in earlier tests, so that each test starts with
        // the line unknown.
        ModbusRTUPort::ForgetLearntLines();
    }

    // A long user timeout: answers never arrive late, whatever the machine's load.
    void Open(ModbusRTUPort& port, int32_t timeoutMs = 5000) {
        // Indices 3, 3, 2, 0 give 9600 baud, 8 data bits, no parity and one stop bit.
        ASSERT_EQ(port.Open(simulator.PortPath(), 3, 3, 2, 0, timeoutMs),
                  ModbusRTUPort::OpenOutcome::Opened);
    }

    SimulatorThread simulator;
};

TEST_F(ModbusRTUPortOverPtyTest, ReadsAndWritesReachTheDevice) {
    simulator.Device().SetRegister(100, 0xBEEF);
    ModbusRTUPort port;
    Open(port);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 100, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 0xBEEF);
    uint16_t written = 4464;
    EXPECT_EQ(port.Request(1, 6, 101, 1, &written), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(simulator.Device().Register(101), 4464);
    uint16_t bits[2] = {};
    // Nine coils come back as two words, one data byte in each.
    EXPECT_EQ(port.Request(1, 1, 100, 9, bits), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(bits[0], 0x03);
    EXPECT_EQ(bits[1], 0x00);
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Done);
    // Each operation opens the port anew.
    ModbusRTUPort again;
    Open(again);
    EXPECT_EQ(again.Request(1, 4, 101, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 4464);
}

TEST_F(ModbusRTUPortOverPtyTest, ThePasswordCodesUnlockAndChangeThePassword) {
    simulator.Device().SetRegister(345, 1111);
    simulator.Device().SetUnlockAddress(346);
    ModbusRTUPort port;
    Open(port);
    uint16_t password = 0;
    ASSERT_EQ(port.Request(1, 70, 345, 1, &password), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(password, 1111);
    uint16_t unlock = 1111;
    ASSERT_EQ(port.Request(1, 71, 346, 1, &unlock), ModbusRTUPort::Outcome::Done);
    uint16_t next = 2222;
    ASSERT_EQ(port.Request(1, 71, 345, 1, &next), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(simulator.Device().Register(345), 2222);
    // The first frame the device saw is the golden password read from the frame tests, byte for
    // byte.
    EXPECT_EQ(simulator.Device().FramesReceived().front(),
              std::vector<uint8_t>({0x01, 0x46, 0x01, 0x59, 0x00, 0x01, 0x98, 0x2A}));
}

TEST_F(ModbusRTUPortOverPtyTest, AnEchoingLineStillGivesTheAnswer) {
    SimulatorFaults faults;
    faults.echo = true;
    simulator.Device().SetFaults(faults);
    simulator.Device().SetRegister(7, 77);
    ModbusRTUPort port;
    Open(port);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 7, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 77);
    uint16_t written = 78;
    EXPECT_EQ(port.Request(1, 6, 7, 1, &written), ModbusRTUPort::Outcome::Done);
    // The read learns that the line echoes, so the write needs neither a probe read nor a retry:
    // two frames in all.
    EXPECT_EQ(simulator.Device().FrameCount(), 2u);
}

TEST_F(ModbusRTUPortOverPtyTest, ASilentDeviceGetsThreeAttempts) {
    SimulatorFaults faults;
    faults.silent = true;
    simulator.Device().SetFaults(faults);
    ModbusRTUPort port;
    // A zero user timeout leaves only the timing row's constant, so each attempt on the silent
    // device ends quickly.
    Open(port, 0);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoOrShortResponse);
    // The device thread may still be taking the last frame when Request returns, so the test waits
    // for the third.
    EXPECT_TRUE(simulator.Device().WaitForFrames(3, std::chrono::seconds(30)));
    EXPECT_EQ(simulator.Device().FrameCount(), 3u);
}

TEST_F(ModbusRTUPortOverPtyTest, SpoiltAnswersAreRetried) {
    SimulatorFaults faults;
    // Every second answer is spoilt. The first request's answer is intact, the second request's
    // first answer is spoilt and its retry is intact.
    faults.corruptCrcEvery = 2;
    simulator.Device().SetFaults(faults);
    simulator.Device().SetRegister(0, 5);
    ModbusRTUPort port;
    Open(port);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value),
              ModbusRTUPort::Outcome::Done); // first answer intact
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value),
              ModbusRTUPort::Outcome::Done); // second spoilt, third intact
    EXPECT_EQ(value, 5);
    EXPECT_EQ(simulator.Device().FrameCount(), 3u);

    // With every answer spoilt, all three attempts fail the CRC, and that is the error reported.
    faults.corruptCrcEvery = 1;
    simulator.Device().SetFaults(faults);
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::CrcMismatch);
}

TEST_F(ModbusRTUPortOverPtyTest, ALateAnswerWithinTheTimeoutAndADeviceThatStops) {
    SimulatorFaults faults;
    // A 150 ms delay is well inside the 5000 ms timeout. After one request the device stops
    // answering, so a later link with a zero timeout fails.
    faults.replyDelayMs = 150;
    faults.stopAfterRequests = 1;
    simulator.Device().SetFaults(faults);
    ModbusRTUPort port;
    Open(port);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    ModbusRTUPort impatient;
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Done);
    Open(impatient, 0);
    EXPECT_EQ(impatient.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
}

} // namespace
