#pragma once

#include "communication/SerialLineSettings.h"

#include <cstdint>
#include <optional>
#include <vector>

// The line settings the simulated device itself uses. A master whose settings differ does not
// reach it: at another rate or parity the device sees only broken characters. It then either
// stays silent or, with garbage set, puts noise on the line, as a device talking past the
// master would.
struct LineExpectation {
    uint32_t rate = 0; // 0: any rate
    std::optional<SerialParity> parity;
    std::optional<bool> twoStopBits;
    bool garbage = false;

    [[nodiscard]] bool IsSet() const { return rate != 0 || parity || twoStopBits; }
    // Compares with the settings the master has put on the terminal.
    [[nodiscard]] bool Matches(int terminalDescriptor) const;
    // What the device sends instead of an answer when the settings differ: never a valid frame.
    static std::vector<uint8_t> Noise(const std::vector<uint8_t>& frame);
};
