/*
 * Checks how baud indices map to rates, and how each rate maps to a fixed timing row. It also
 * checks how ReadTimeouts adds a user timeout to that row's constant, and how SettingsForIndices
 * joins the baud, data-bit, parity and stop-bit indices into line settings. Settings are absent
 * whenever any index is out of range.
 */
#include "communication/LinkTiming.h"
#include "communication/LineSettingTables.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkTiming, EachBaudIndexGetsItsRateAndTimingRow) {
    struct Case {
        int baudIndex;
        uint32_t rate;
        int interByte, perByte, constant, pause;
    };
    // Up to 9600 each doubling of the rate halves the timings, for example 640 ms between bytes at
    // 1200 and 80 ms at 9600. From 38400 upward every row is 1, 2, 2, 1.
    const Case cases[] = {
        {0, 1200, 640, 32, 48, 8}, {1, 2400, 320, 16, 24, 3}, {2, 4800, 160, 8, 12, 2},
        {3, 9600, 80, 4, 6, 1},    {4, 19200, 40, 3, 3, 1},   {5, 38400, 1, 2, 2, 1},
        {6, 57600, 1, 2, 2, 1},    {7, 115200, 1, 2, 2, 1},   {8, 256000, 1, 2, 2, 1},
    };
    for (const Case& c : cases) {
        const auto rate = LineSettingTables::BaudRateForIndex(c.baudIndex);
        ASSERT_TRUE(rate.has_value());
        EXPECT_EQ(*rate, c.rate);
        const LinkTiming::Row row = LinkTiming::ForBaudRate(*rate);
        EXPECT_EQ(row.interByteMs, c.interByte) << c.rate;
        EXPECT_EQ(row.perByteMs, c.perByte) << c.rate;
        EXPECT_EQ(row.constantMs, c.constant) << c.rate;
        EXPECT_EQ(row.transmitPauseMs, c.pause) << c.rate;
    }
    // Valid baud indices run from 0 to 8, so 9 and -1 both give no rate.
    EXPECT_FALSE(LineSettingTables::BaudRateForIndex(9).has_value());
    EXPECT_FALSE(LineSettingTables::BaudRateForIndex(-1).has_value());
}

TEST(LinkTiming, ReadConstantAddsTheUserTimeoutWithoutEverWrapping) {
    // The 9600 row's constant is 6, and 6 plus a 300 ms user timeout gives 306.
    EXPECT_EQ(LinkTiming::ReadTimeouts(9600, 300).constantMs, 306);
    EXPECT_EQ(LinkTiming::ReadTimeouts(1200, 0).constantMs, 48);
    // A 16-bit sum would wrap to a negative constant here.
    EXPECT_EQ(LinkTiming::ReadTimeouts(1200, 32767).constantMs, 32767);
    EXPECT_EQ(LinkTiming::ReadTimeouts(115200, 100000).constantMs, 32767);
    // A negative user timeout adds nothing: the 9600 row's constant of 6 stands alone, not 6 minus
    // 50.
    EXPECT_EQ(LinkTiming::ReadTimeouts(9600, -50).constantMs, 6);
    // At 256000 the row's inter-byte 1 and per-byte 2 pass through unchanged, and only the
    // constant grows, from 2 to 302.
    const SerialReadTimeouts fast = LinkTiming::ReadTimeouts(256000, 300);
    EXPECT_EQ(fast.interByteMs, 1);
    EXPECT_EQ(fast.perByteMs, 2);
    EXPECT_EQ(fast.constantMs, 302);
}

TEST(LineSettingTables, IndicesGiveDataBitsParityAndStopBits) {
    // Baud index 8 gives 256000, data index 3 gives 8 bits, parity index 2 gives None and stop
    // index 0 gives one stop bit.
    const auto settings = LineSettingTables::SettingsForIndices(8, 3, 2, 0);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->baudRate, 256000u);
    EXPECT_EQ(settings->dataBits, 8);
    EXPECT_EQ(settings->parity, SerialParity::None);
    EXPECT_FALSE(settings->twoStopBits);

    // Data index 0 is 5 bits. Stop index 1 gives two stop bits, and so does -7.
    EXPECT_EQ(LineSettingTables::SettingsForIndices(0, 0, 0, 1)->dataBits, 5);
    EXPECT_TRUE(LineSettingTables::SettingsForIndices(0, 0, 0, 1)->twoStopBits);
    EXPECT_TRUE(LineSettingTables::SettingsForIndices(0, 0, 0, -7)->twoStopBits);
    // Parity indices 4 and 5 both give Space.
    const SerialParity parities[] = {SerialParity::Even, SerialParity::Odd,   SerialParity::None,
                                     SerialParity::Mark, SerialParity::Space, SerialParity::Space};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(*LineSettingTables::ParityForIndex(index), parities[index]) << index;

    // Each out-of-range index, whether baud 9, data 4 or -1, or parity -1, makes the whole
    // settings absent.
    EXPECT_FALSE(LineSettingTables::SettingsForIndices(9, 3, 2, 0).has_value());
    EXPECT_FALSE(LineSettingTables::SettingsForIndices(3, 4, 2, 0).has_value());
    EXPECT_FALSE(LineSettingTables::SettingsForIndices(3, -1, 2, 0).has_value());
    EXPECT_FALSE(LineSettingTables::SettingsForIndices(3, 3, -1, 0).has_value());
}

} // namespace
