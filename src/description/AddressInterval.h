#pragma once

#include "description/ClearCachedRegisterValues.h"

#include <cstdint>

// After the write, the cached value of every physical register whose address lies from
// FirstAddress to LastAddress (inclusive) is discarded; First > Last names no register.
class AddressInterval : public ClearCachedRegisterValues {
public:
    AddressInterval() = default;
    AddressInterval(std::int32_t firstAddress, std::int32_t lastAddress)
        : firstAddress(firstAddress), lastAddress(lastAddress) {}
    [[nodiscard]] std::int32_t GetFirstAddress() const { return firstAddress; }
    [[nodiscard]] std::int32_t GetLastAddress() const { return lastAddress; }

private:
    std::int32_t firstAddress = 0;
    std::int32_t lastAddress = 0;
};
