/*
 * Drives ModbusRTUPort against a ScriptedSerialPort whose shared ScriptedLine records what the
 * link does: the name opened, the settings and timeouts applied, the frames written, the read
 * maximums and the order of line events. The same line plays back answers queued with Answer,
 * AnswerInParts or Silence, one entry per read attempt. The tests cover opening and closing, RTS
 * and purge order, frame contents, how answers are parsed, echo learning, retries up to Attempts
 * and which answers count as this request's own. Learnt lines are forgotten before and after each
 * test, so echo knowledge does not leak from one test to the next.
 */
#include "ResultPrinting.h"
#include "ScriptedSerialPort.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

class ModbusRTUPortTest : public ::testing::Test {
protected:
    void SetUp() override { ModbusRTUPort::ForgetLearntLines(); }
    void TearDown() override { ModbusRTUPort::ForgetLearntLines(); }

    // The test keeps its own handle on the line so it can script answers and inspect records after
    // the port owns the ScriptedSerialPort.
    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    ModbusRTUPort port{std::make_unique<ScriptedSerialPort>(line)};

    void OpenAt9600() {
        // 9600 baud, 8 data bits, no parity and one stop bit with a 300 ms user timeout, which
        // gives a read constant of 306.
        ASSERT_EQ(port.Open("ttyUSB0", 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::Opened);
    }
};

TEST_F(ModbusRTUPortTest, OpenAppliesTheIndexedSettingsAndTimeouts) {
    // Indices 8, 2, 3, 1 give 256000 baud, 7 data bits, Mark parity and two stop bits. The 256000
    // row plus 500 gives timeouts of 1, 2 and 502.
    ASSERT_EQ(port.Open("ttyS3", 8, 2, 3, 1, 500), ModbusRTUPort::OpenOutcome::Opened);
    EXPECT_EQ(line->openedName, "ttyS3");
    ASSERT_TRUE(line->appliedSettings.has_value());
    EXPECT_EQ(line->appliedSettings->baudRate, 256000u);
    EXPECT_EQ(line->appliedSettings->dataBits, 7);
    EXPECT_EQ(line->appliedSettings->parity, SerialParity::Mark);
    EXPECT_TRUE(line->appliedSettings->twoStopBits);
    ASSERT_TRUE(line->timeouts.has_value());
    EXPECT_EQ(line->timeouts->interByteMs, 1);
    EXPECT_EQ(line->timeouts->perByteMs, 2);
    EXPECT_EQ(line->timeouts->constantMs, 502);
    EXPECT_EQ(port.BaudRate(), 256000u);
    // RTS is down and the buffers are empty before the first request.
    EXPECT_EQ(line->events, QStringList({"open", "rts-", "purge"}));
}

TEST_F(ModbusRTUPortTest, OpenFailuresGiveTheirCodes) {
    line->openFails = true;
    EXPECT_EQ(port.Open("ttyS0", 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::PortNotOpened);
    // After a failed Open no port is held, so Close fails too.
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Failed);

    auto unreadable = std::make_shared<ScriptedLine>();
    unreadable->readSettingsFails = true;
    ModbusRTUPort second{std::make_unique<ScriptedSerialPort>(unreadable)};
    EXPECT_EQ(second.Open("ttyS0", 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::SettingsNotRead);
    // The port stays held until Close, but takes no requests.
    uint16_t value = 0;
    // Settings that could not be read block every request before anything is written.
    EXPECT_EQ(second.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_TRUE(unreadable->written.empty());
    EXPECT_EQ(second.Close(), ModbusRTUPort::Outcome::Done);

    auto rejecting = std::make_shared<ScriptedLine>();
    rejecting->applySettingsFails = true;
    ModbusRTUPort third{std::make_unique<ScriptedSerialPort>(rejecting)};
    EXPECT_EQ(third.Open("ttyS0", 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::SettingsRejected);

    auto badIndex = std::make_shared<ScriptedLine>();
    ModbusRTUPort fourth{std::make_unique<ScriptedSerialPort>(badIndex)};
    // A bad baud index is reported as SettingsRejected, and nothing reaches the line.
    EXPECT_EQ(fourth.Open("ttyS0", 9, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::SettingsRejected);
    EXPECT_FALSE(badIndex->appliedSettings.has_value());
}

TEST_F(ModbusRTUPortTest, RequestWithoutOpenAndCloseWithoutPortFail) {
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_TRUE(line->written.empty());
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Failed);
}

TEST_F(ModbusRTUPortTest, CloseDropsRtsAndReportsAFailedClose) {
    OpenAt9600();
    // Clearing the events leaves only Close's steps to compare.
    line->events.clear();
    line->closeFails = true;
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(line->events, QStringList({"rts-", "purge", "close"}));
    // Even when the close itself fails, the port no longer counts as open.
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(ModbusRTUPortTest, ReadingOneHoldingRegisterExpects7BytesAndAsksFor15) {
    OpenAt9600();
    line->events.clear();
    // The queued answer already carries its CRC, B5 33.
    line->Answer(HexBytes("01 03 02 12 34 B5 33"));
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 0x1234);
    ASSERT_EQ(line->written.size(), 1u);
    EXPECT_EQ(HexText(line->written[0]), "01 03 00 00 00 01 84 0A");
    // One read is made, with room for 15 bytes, although the answer itself is 7.
    EXPECT_EQ(line->readMaximums, std::vector<size_t>({15}));
    // RTS is raised only around the write, and the frame has drained before it drops.
    EXPECT_EQ(line->events, QStringList({"purge", "rts+", "write", "drain", "rts-", "read"}));
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoError);
}

TEST_F(ModbusRTUPortTest, ReadCodesStoreTheirData) {
    OpenAt9600();
    // 9 coils: two data bytes, one per word, zero-extended.
    line->Answer(WithCrc(HexBytes("01 01 02 CD 01")));
    uint16_t coils[2] = {0xFFFF, 0xFFFF};
    // Starting from 0xFFFF shows that each word's high byte is cleared, not left as it was.
    EXPECT_EQ(port.Request(1, 1, 0x13, 9, coils), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(coils[0], 0x00CD);
    EXPECT_EQ(coils[1], 0x0001);

    // Input registers come high byte first, so 80 01 becomes 0x8001.
    line->Answer(WithCrc(HexBytes("01 04 04 80 01 00 0A")));
    uint16_t inputs[2] = {};
    EXPECT_EQ(port.Request(1, 4, 8, 2, inputs), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(inputs[0], 0x8001);
    EXPECT_EQ(inputs[1], 0x000A);

    // Code 70 is answered and parsed like a holding read, so 04 D2 gives 1234.
    line->Answer(WithCrc(HexBytes("01 46 02 04 D2")));
    uint16_t password = 0;
    EXPECT_EQ(port.Request(1, 70, 345, 1, &password), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(password, 1234);
    EXPECT_EQ(HexText(line->written.back()), "01 46 01 59 00 01 98 2A");
}

TEST_F(ModbusRTUPortTest, AnEchoInFrontOfTheAnswerIsDiscarded) {
    OpenAt9600();
    Bytes echoed = HexBytes("01 03 00 00 00 01 84 0A");
    const Bytes answer = HexBytes("01 03 02 00 2A 39 9B");
    echoed.insert(echoed.end(), answer.begin(), answer.end());
    // The request's echo and the answer arrive in one read. Only one frame is written, so no retry
    // was needed.
    line->Answer(echoed);
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(line->written.size(), 1u);
}

TEST_F(ModbusRTUPortTest, WriteCodesSendTheValueAndAcceptTheirOwnRegistersAnswer) {
    OpenAt9600();
    // With echo off there is no probe read, and the first copy that comes back is taken as the
    // answer.
    port.SetEchoMode(ModbusRTUPort::EchoMode::Off);
    struct Case {
        uint16_t code, value;
        const char* sent;
    };
    const Case cases[] = {
        {5, 0xFF00, "07 05 00 10 FF 00 8D 99"},
        {6, 0x1234, "07 06 00 10 12 34 85 1E"},
        {71, 4321, "07 47 00 10 10 E1 79 EE"},
    };
    for (const Case& c : cases) {
        // The device answers with another value (and another slave address): still success.
        line->Answer(WithCrc({0x09, static_cast<uint8_t>(c.code), 0x00, 0x10, 0x00, 0x00}));
        uint16_t value = c.value;
        // The count of 99 plays no part in a write: the frame carries the value instead, for
        // example FF 00 for code 5.
        EXPECT_EQ(port.Request(7, c.code, 0x10, 99, &value), ModbusRTUPort::Outcome::Done)
            << c.code;
        EXPECT_EQ(HexText(line->written.back()), c.sent) << c.code;
        EXPECT_EQ(value, c.value) << "a write stores nothing";
    }
    EXPECT_EQ(line->written.size(), 3u);
}

// A device slower than the timeout answers an earlier write while this one waits; that answer
// names another register and must not make this write count as done.
TEST_F(ModbusRTUPortTest, AWriteAnswerNamingAnotherRegisterIsNotItsAnswer) {
    OpenAt9600();
    port.SetEchoMode(ModbusRTUPort::EchoMode::Off);
    // This answer names register 0x11, while the write is to 0x10.
    const Bytes otherRegister = WithCrc(HexBytes("01 06 00 11 00 05"));
    line->Answer(otherRegister);
    line->Answer(otherRegister);
    line->Answer(otherRegister);
    uint16_t value = 5;
    // Each of the three attempts gets the foreign answer, so three frames are written and the
    // error names another request.
    EXPECT_EQ(port.Request(1, 6, 0x10, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::AnswerToAnotherRequest);
    EXPECT_EQ(line->written.size(), 3u);

    // The late answer first, then this write's own: the own answer is taken.
    Bytes lateThenOwn = otherRegister;
    const Bytes own = WithCrc(HexBytes("01 06 00 10 00 05"));
    lateThenOwn.insert(lateThenOwn.end(), own.begin(), own.end());
    line->Answer(lateThenOwn);
    EXPECT_EQ(port.Request(1, 6, 0x10, 1, &value), ModbusRTUPort::Outcome::Done);
    // One more frame is written: the own answer, which follows the late one in the same read, is
    // found on the first attempt.
    EXPECT_EQ(line->written.size(), 4u);
}

// Intact answers that are not this read's: another slave, another function, another length.
// None may give the read a value.
TEST_F(ModbusRTUPortTest, AReadAnswerMustBeThisRequestsAnswer) {
    OpenAt9600();
    // The foreign answers differ in turn by slave 2, by function 4 and by a byte count of 4. Each
    // is queued once per attempt, so every attempt sees it.
    for (const char* foreign : {"02 03 02 00 2A", "01 04 02 00 2A", "01 03 04 00 2A 00 2B"}) {
        for (int attempt = 0; attempt < ModbusRTUPort::Attempts; ++attempt)
            line->Answer(WithCrc(HexBytes(foreign)));
        uint16_t value = 0x5555;
        EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed) << foreign;
        // A refused answer leaves the caller's value untouched.
        EXPECT_EQ(value, 0x5555) << foreign;
    }
}

TEST_F(ModbusRTUPortTest, TheAnswerAfterAnEchoGetsItsOwnTimeout) {
    OpenAt9600();
    const Bytes request = HexBytes("01 03 00 00 00 01 84 0A");
    // The echo ends one read; the answer comes after the turnaround, in the next one.
    line->AnswerInParts({request, HexBytes("01 03 02 00 2A 39 9B")});
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(line->written.size(), 1u);
    // Both reads end because the answer is complete, first on the echo and then on the device's
    // answer.
    EXPECT_EQ(line->readsEndedByCompletion, std::vector<bool>({true, true}));
    // Reading the request's echo is enough to learn that the line echoes.
    EXPECT_EQ(port.LineEchoes(), std::optional<bool>(true));
}

// On a line that echoes, the first copy of a write is the echo: the write is done only when
// the device's own copy follows. A refusal is final and not repeated.
TEST_F(ModbusRTUPortTest, AWriteOnAnEchoingLineNeedsTheDevicesCopy) {
    OpenAt9600();
    const Bytes write = HexBytes("01 06 00 01 00 03 98 0B");
    // Setting echo on by hand skips the probe, so the first copy back is taken as the echo.
    port.SetEchoMode(ModbusRTUPort::EchoMode::On);
    uint16_t three = 3;
    // Each attempt sees only the echo, so all three writes end with no response.
    for (int attempt = 0; attempt < ModbusRTUPort::Attempts; ++attempt)
        line->AnswerInParts({write});
    EXPECT_EQ(port.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoOrShortResponse);
    EXPECT_EQ(line->written.size(), 3u);

    // The echo followed by the device's copy completes the write on its first frame.
    line->AnswerInParts({write, write});
    EXPECT_EQ(port.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(line->written.size(), 4u);

    // 86 is 0x80 plus function 6, an exception with code 2. It ends the request after one frame,
    // and the count goes from 4 to 5.
    line->AnswerInParts({write, WithCrc(HexBytes("01 86 02"))});
    EXPECT_EQ(port.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::ExceptionAnswer);
    EXPECT_EQ(port.ExceptionCode(), 2);
    EXPECT_EQ(line->written.size(), 5u);
}

// With nothing learnt yet, a write first reads its register to see whether the line echoes.
TEST_F(ModbusRTUPortTest, AWriteOnAnUnknownLineLearnsTheEchoFirst) {
    OpenAt9600();
    const Bytes probe = HexBytes("01 03 00 01 00 01 D5 CA");
    const Bytes write = HexBytes("01 06 00 01 00 03 98 0B");
    // The probe reads the write's own register, 1, with a count of 1. Its echo comes back before
    // the answer, so the line is learnt to echo. The three writes that follow then get only their
    // echoes.
    line->AnswerInParts({probe, WithCrc(HexBytes("01 03 02 00 07"))});
    line->AnswerInParts({write});
    line->AnswerInParts({write});
    line->AnswerInParts({write});
    uint16_t three = 3;
    EXPECT_EQ(port.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Failed);
    // Four frames: the probe and three write attempts.
    ASSERT_EQ(line->written.size(), 4u);
    EXPECT_EQ(HexText(line->written[0]), HexText(probe));
    EXPECT_EQ(port.LineEchoes(), std::optional<bool>(true));

    // Known now, for every later link on this port.
    ModbusRTUPort later{std::make_unique<ScriptedSerialPort>(line)};
    EXPECT_EQ(port.Close(), ModbusRTUPort::Outcome::Done);
    ASSERT_EQ(later.Open("ttyUSB0", 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::Opened);
    // The later link needs no probe: the echo and the device's copy complete the write with one
    // frame.
    line->AnswerInParts({write, write});
    EXPECT_EQ(later.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(line->written.size(), 5u);

    // A clean line: the probe's answer comes without an echo, and one copy is the answer.
    ModbusRTUPort::ForgetLearntLines();
    line->Answer(WithCrc(HexBytes("01 03 02 00 07")));
    line->Answer(write);
    EXPECT_EQ(later.Request(1, 6, 1, 1, &three), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(line->written.size(), 7u);
    EXPECT_EQ(later.LineEchoes(), std::optional<bool>(false));
}

TEST_F(ModbusRTUPortTest, ShortOrMissingAnswersFailAfterThreeAttempts) {
    OpenAt9600();
    // The three attempts get a cut answer, nothing at all, and an answer one CRC byte short.
    line->Answer(HexBytes("01 03 02 00"));
    line->Silence();
    line->Answer(HexBytes("01 03 02 00 2A 39"));
    uint16_t value = 0x5555;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(line->written.size(), 3u);
    for (const Bytes& frame : line->written)
        EXPECT_EQ(HexText(frame), "01 03 00 00 00 01 84 0A");
    // Errors are cleared once for each failed attempt, three times here.
    EXPECT_EQ(line->clearErrors, 3);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoOrShortResponse);
    EXPECT_EQ(value, 0x5555);
}

TEST_F(ModbusRTUPortTest, CrcErrorsAreRetriedAndTheThirdAttemptMaySucceed) {
    OpenAt9600();
    // The first answer has a wrong CRC byte, the second has a changed data byte, and the third is
    // intact. So there are two failures and two clears.
    line->Answer(HexBytes("01 03 02 00 2A 39 9C"));
    line->Answer(HexBytes("01 03 02 00 2B 39 9B"));
    line->Answer(HexBytes("01 03 02 00 2A 39 9B"));
    uint16_t value = 0;
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(line->written.size(), 3u);
    EXPECT_EQ(line->clearErrors, 2);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoError);

    for (int i = 0; i < 3; ++i)
        line->Answer(HexBytes("01 03 02 00 2A 39 9C"));
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::CrcMismatch);
}

TEST_F(ModbusRTUPortTest, AnExceptionIsTheDevicesRefusalAndNotRepeated) {
    OpenAt9600();
    // 83 is 0x80 plus function 3, an exception with code 2. It arrives first alone and then after
    // the request's echo. Either way one frame is written and the value is kept.
    for (const char* answer : {"01 83 02 C0 F1", "01 03 00 00 00 01 84 0A 01 83 02 C0 F1"}) {
        line->written.clear();
        line->Answer(HexBytes(answer));
        uint16_t value = 0x5555;
        EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Failed);
        EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::ExceptionAnswer);
        EXPECT_EQ(port.ExceptionCode(), 2);
        EXPECT_EQ(line->written.size(), 1u);
        EXPECT_EQ(value, 0x5555);
    }
}

TEST_F(ModbusRTUPortTest, UnsupportedCodesSendNothing) {
    OpenAt9600();
    line->events.clear();
    uint16_t value = 1;
    // The supported codes are 1 to 6, 70 and 71. Every other code, including 0x0103, fails before
    // any line event, and the last error is NoOrShortResponse.
    for (uint16_t code : {0, 7, 15, 16, 69, 72, 0x0103})
        EXPECT_EQ(port.Request(1, code, 0, 1, &value), ModbusRTUPort::Outcome::Failed) << code;
    EXPECT_TRUE(line->written.empty());
    EXPECT_TRUE(line->events.isEmpty());
    EXPECT_EQ(port.LastError(), ModbusRTUPort::LastErrorCode::NoOrShortResponse);
}

TEST_F(ModbusRTUPortTest, StrayBytesBeforeTheAnswerAreDropped) {
    OpenAt9600();
    // Three stray bytes before the answer.
    line->Answer(HexBytes("FF 00 11 01 03 02 00 2A 39 9B"));
    uint16_t value = 0;
    // The stray bytes are skipped until slave 01 and function 03 start a frame whose CRC checks.
    EXPECT_EQ(port.Request(1, 3, 0, 1, &value), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(value, 42);
}

} // namespace
