#pragma once

// The slave addresses a Modbus device can answer at: 0 is the broadcast, and 248 to 255 are
// reserved. A device given one of those could no longer be reached.
namespace SlaveAddress {

constexpr int First = 1;
constexpr int Last = 247;

} // namespace SlaveAddress
