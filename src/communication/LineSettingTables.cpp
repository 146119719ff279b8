/*
 * Turns the stored line indices into a baud rate, data bits and parity, each lookup giving nothing
 * for an index outside its table; SettingsForIndices joins them with the stop bits and yields
 * settings only when every lookup succeeds.
 */
#include "LineSettingTables.h"

#include <array>

namespace LineSettingTables {

std::optional<uint32_t> BaudRateForIndex(int baudIndex) {
    // Indexed by baudIndex, so index 3 gives 9600 and index 8 gives 256000.
    static constexpr std::array<uint32_t, BaudIndexCount> rates = {
        1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000};
    if (baudIndex < 0 || baudIndex >= BaudIndexCount)
        return std::nullopt;
    return rates[static_cast<size_t>(baudIndex)];
}

std::optional<int> DataBitsForIndex(int dataBitsIndex) {
    // Index 0 stands for 5 bits and index 3 for 8, so index 3 gives 3 + 5 = 8.
    if (dataBitsIndex < 0 || dataBitsIndex > 3)
        return std::nullopt;
    return dataBitsIndex + 5;
}

std::optional<SerialParity> ParityForIndex(int parityIndex) {
    switch (parityIndex) {
    case 0:
        return SerialParity::Even;
    case 1:
        return SerialParity::Odd;
    case 2:
        return SerialParity::None;
    case 3:
        return SerialParity::Mark;
    default:
        // Only negative indices are rejected: every index from 4 up gives Space.
        if (parityIndex < 0)
            return std::nullopt;
        return SerialParity::Space;
    }
}

std::optional<SerialLineSettings> SettingsForIndices(int baudIndex, int dataBitsIndex,
                                                     int parityIndex, int stopBits) {
    const auto rate = BaudRateForIndex(baudIndex);
    const auto dataBits = DataBitsForIndex(dataBitsIndex);
    const auto parity = ParityForIndex(parityIndex);
    if (!rate || !dataBits || !parity)
        return std::nullopt;
    SerialLineSettings settings;
    settings.baudRate = *rate;
    settings.dataBits = *dataBits;
    settings.parity = *parity;
    // Any nonzero stopBits means two stop bits; its value is not range-checked.
    settings.twoStopBits = stopBits != 0;
    return settings;
}

} // namespace LineSettingTables
