#include "sim/RequestFramer.h"
#include "ScriptedSerialPort.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void Feed(RequestFramer& framer, const Bytes& bytes) {
    framer.Append(bytes.data(), bytes.size());
}

TEST(RequestFramer, FramesArriveWholeSplitOrBackToBack) {
    RequestFramer framer;
    const Bytes read = HexBytes("01 03 00 00 00 01 84 0A");
    const Bytes password = HexBytes("01 46 01 59 00 01 98 2A");
    Feed(framer, Bytes(read.begin(), read.begin() + 5));
    EXPECT_FALSE(framer.TakeFrame().has_value());
    Feed(framer, Bytes(read.begin() + 5, read.end()));
    Bytes both = read;
    both.insert(both.end(), password.begin(), password.end());
    Feed(framer, both);
    EXPECT_EQ(framer.TakeFrame(), read);
    EXPECT_EQ(framer.TakeFrame(), read);
    EXPECT_EQ(framer.TakeFrame(), password);
    EXPECT_FALSE(framer.TakeFrame().has_value());
    EXPECT_TRUE(framer.IsEmpty());
}

TEST(RequestFramer, NoiseAndSpoiltFramesAreSkipped) {
    RequestFramer framer;
    // A frame with a wrong CRC, then noise, then a good frame.
    Feed(framer, HexBytes("01 03 00 00 00 01 84 0B FF 00"));
    EXPECT_FALSE(framer.TakeFrame().has_value());
    Feed(framer, HexBytes("01 06 00 01 00 03 98 0B"));
    EXPECT_EQ(framer.TakeFrame(), HexBytes("01 06 00 01 00 03 98 0B"));
    EXPECT_TRUE(framer.IsEmpty());
}

TEST(RequestFramer, LongerAndUnknownRequestsAreFramedByTheirCrc) {
    RequestFramer framer;
    const Bytes multiple = WithCrc(HexBytes("01 10 00 01 00 02 04 00 0A 01 02"));
    Feed(framer, multiple);
    EXPECT_EQ(framer.TakeFrame(), multiple);
    const Bytes unknown = WithCrc(HexBytes("01 2B 0E 01 00"));
    Feed(framer, unknown);
    EXPECT_EQ(framer.TakeFrame(), unknown);
}

// A terminal or a serial device server may hand the bytes over one at a time. A prefix of some
// requests looks like a short frame with an intact CRC (a read of register 2 holds one); the
// whole request must still come out, for every register the devices have.
TEST(RequestFramer, RequestsArrivingAByteAtATimeComeOutWhole) {
    int swallowed = 0;
    for (const uint8_t code : {uint8_t(1), uint8_t(3), uint8_t(4), uint8_t(5), uint8_t(6)}) {
        for (int address = 0; address < 1024; ++address) {
            const Bytes request =
                WithCrc(Bytes{0x01, code, uint8_t(address >> 8), uint8_t(address), 0x00, 0x01});
            RequestFramer framer;
            std::vector<Bytes> frames;
            for (const uint8_t byte : request) {
                framer.Append(&byte, 1);
                while (auto frame = framer.TakeFrame())
                    frames.push_back(*frame);
            }
            if (frames != std::vector<Bytes>{request}) {
                ++swallowed;
                ADD_FAILURE() << "code " << int(code) << ", register " << address;
            }
        }
    }
    EXPECT_EQ(swallowed, 0);
}

// Noise that reads as code 16 with a byte count that does not fit its quantity must not make
// the framer wait for that many bytes: the request behind it is answered.
TEST(RequestFramer, NoiseCarryingCodeSixteenDoesNotHoldUpTheNextRequest) {
    RequestFramer framer;
    const Bytes read = HexBytes("01 03 00 00 00 01 84 0A");
    Feed(framer, HexBytes("07 10 00 01 00 01 FE"));
    Feed(framer, read);
    EXPECT_EQ(framer.TakeFrame(), read);
}

} // namespace
