/*
 * Computes the bitwise CRC-16 of RTU frames, checks a frame's trailing CRC and writes one into a
 * frame's last two bytes; Append and FrameIsIntact both use Compute, so a frame built with Append
 * passes the check.
 */
#include "ModbusCrc.h"

namespace ModbusCrc {

uint16_t Compute(const uint8_t* data, size_t length) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & 1) != 0;
            crc >>= 1;
            if (carry)
                crc ^= 0xA001;
        }
    }
    return crc;
}

// With exactly two bytes, the frame is compared with the CRC of nothing, which stays 0xFFFF.
bool FrameIsIntact(const uint8_t* frame, size_t length) {
    if (length < 2)
        return false;
    const uint16_t crc = Compute(frame, length - 2);
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

void Append(uint8_t* frame, size_t length) {
    const uint16_t crc = Compute(frame, length - 2);
    frame[length - 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[length - 1] = static_cast<uint8_t>(crc >> 8);
}

} // namespace ModbusCrc
