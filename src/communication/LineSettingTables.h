#pragma once

#include "SerialLineSettings.h"

#include <optional>

// The index tables under which the settings store the line: baud index 0 to 8, data-bits
// index 0 to 3 (5 to 8 bits), parity index 0 even, 1 odd, 2 none, 3 mark, 4 and above space.
namespace LineSettingTables {

constexpr int BaudIndexCount = 9;

std::optional<uint32_t> BaudRateForIndex(int baudIndex);
std::optional<int> DataBitsForIndex(int dataBitsIndex);
std::optional<SerialParity> ParityForIndex(int parityIndex);

// Nothing when an index lies outside its table.
std::optional<SerialLineSettings> SettingsForIndices(int baudIndex, int dataBitsIndex,
                                                     int parityIndex, int stopBits);

} // namespace LineSettingTables
