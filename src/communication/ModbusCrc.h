#pragma once

#include <cstddef>
#include <cstdint>

// CRC-16 of Modbus RTU (polynomial 0xA001 reflected, start 0xFFFF). The CRC travels low byte
// first at the end of every frame.
namespace ModbusCrc {

uint16_t Compute(const uint8_t* data, size_t length);

// True when the last two bytes of the frame are the CRC of the bytes before them.
bool FrameIsIntact(const uint8_t* frame, size_t length);

// Writes the CRC of the first length - 2 bytes into the last two.
void Append(uint8_t* frame, size_t length);

} // namespace ModbusCrc
