#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The master's side of the frame layouts: every request is 8 bytes; the length of the answer
// follows from the function code and the count.
namespace ModbusFrame {

constexpr size_t RequestLength = 8;
// Slave, function code with its high bit set, exception code, CRC.
constexpr size_t ExceptionLength = 5;
using Request = std::array<uint8_t, RequestLength>;

// Codes 1 to 6 and the password codes 70 (laid out as 3) and 71 (laid out as 6).
bool IsSupportedFunction(uint16_t functionCode);
bool IsWriteFunction(uint16_t functionCode);
bool IsBitReadFunction(uint16_t functionCode);

// Only the low bytes of slave address and function code are sent. For write codes
// countOrValue is the value to write, for read codes the count.
Request BuildRequest(uint16_t slaveAddress, uint16_t functionCode, uint16_t startAddress,
                     uint16_t countOrValue);

// Bytes of the answer to a supported request, CRC included; 0 for an unsupported code.
size_t ExpectedResponseLength(uint16_t functionCode, uint16_t count);

// Data bytes of a bit read: one byte per started group of eight bits.
size_t BitReadByteCount(uint16_t count);

} // namespace ModbusFrame
