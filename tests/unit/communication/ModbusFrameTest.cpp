/*
 * Checks BuildRequest against known RTU request bytes, the CRC check on a received frame, and the
 * answer length expected for each function code and count.
 */
#include "communication/ModbusFrame.h"
#include "ScriptedSerialPort.h"
#include "communication/ModbusCrc.h"

#include <gtest/gtest.h>

namespace {

// Copies the built frame into Bytes so that HexText can print it for comparison.
Bytes Frame(uint16_t slave, uint16_t code, uint16_t start, uint16_t countOrValue) {
    const auto frame = ModbusFrame::BuildRequest(slave, code, start, countOrValue);
    return Bytes(frame.begin(), frame.end());
}

// Function 70 reads one register at 345, which is 0x0159, from slave 1.
TEST(ModbusFrame, PasswordReadOfRegister345FromSlave1IsTheGoldenFrame) {
    EXPECT_EQ(HexText(Frame(1, 70, 345, 1)), "01 46 01 59 00 01 98 2A");
}

TEST(ModbusFrame, RequestsCarryCountOrValueHighByteFirstAndCrcLowByteFirst) {
    struct Case {
        uint16_t slave, code, start, countOrValue;
        const char* frame;
    };
    // Each frame reads slave, function, start high then low, count or value high then low, and
    // then the CRC low byte first. In the first row that CRC is 84 0A.
    const Case cases[] = {
        {1, 3, 0, 1, "01 03 00 00 00 01 84 0A"},
        {17, 3, 0x006B, 3, "11 03 00 6B 00 03 76 87"},
        {1, 1, 0x0013, 9, "01 01 00 13 00 09 0D C9"},
        {1, 5, 0x00AC, 0xFF00, "01 05 00 AC FF 00 4C 1B"},
        {1, 6, 0x0001, 0x0003, "01 06 00 01 00 03 98 0B"},
        {1, 71, 345, 0x04D2, "01 47 01 59 04 D2 E6 B7"},
        // Only the low bytes of slave address and function code go on the line.
        {0x0102, 0x0103, 0, 1, "02 03 00 00 00 01 84 39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexText(Frame(c.slave, c.code, c.start, c.countOrValue)), c.frame)
            << "code " << c.code;
}

// The check runs over the whole frame, CRC included, so flipping one bit in data byte 3 makes it
// fail.
TEST(ModbusFrame, CrcOfAFrameWithItsCrcAppendedChecks) {
    const Bytes answer = HexBytes("01 03 02 12 34 B5 33");
    EXPECT_TRUE(ModbusCrc::FrameIsIntact(answer.data(), answer.size()));
    Bytes corrupt = answer;
    corrupt[3] ^= 0x01;
    EXPECT_FALSE(ModbusCrc::FrameIsIntact(corrupt.data(), corrupt.size()));
}

TEST(ModbusFrame, ExpectedLengthsFollowTheFunctionCode) {
    struct Case {
        uint16_t code, count;
        size_t length;
    };
    // Codes 1 and 2 expect 5 plus one byte per 8 bits, so 8 bits give 6 and 9 give 7. Codes 3, 4
    // and 70 expect 5 plus 2 per register, so 10 registers give 25. Codes 5, 6 and 71 always
    // expect 8. Unsupported codes give 0, including 0x0103, whose low byte is 3.
    const Case cases[] = {
        {1, 1, 6}, {1, 8, 6},   {1, 9, 7},  {2, 16, 7}, {2, 17, 8},
        {3, 1, 7}, {3, 10, 25}, {4, 2, 9},  {70, 1, 7}, {5, 99, 8},
        {6, 0, 8}, {71, 5, 8},  {16, 1, 0}, {0, 1, 0},  {0x0103, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModbusFrame::ExpectedResponseLength(c.code, c.count), c.length)
            << "code " << c.code << " count " << c.count;
}

} // namespace
