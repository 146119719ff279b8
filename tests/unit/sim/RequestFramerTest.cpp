#include "sim/RequestFramer.h"
#include "ScriptedSerialPort.h"

#include <gtest/gtest.h>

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

} // namespace
