/*
 * Classifies function codes, builds the fixed 8-byte request with its CRC and gives the length the
 * answer must have. ExpectedResponseLength depends on the three classifiers, so a new code must be
 * placed in each of them.
 */
#include "ModbusFrame.h"

#include "ModbusCrc.h"

namespace ModbusFrame {

bool IsSupportedFunction(uint16_t functionCode) {
    switch (functionCode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 70:
    case 71:
        return true;
    default:
        return false;
    }
}

bool IsWriteFunction(uint16_t functionCode) {
    return functionCode == 5 || functionCode == 6 || functionCode == 71;
}

bool IsBitReadFunction(uint16_t functionCode) {
    return functionCode == 1 || functionCode == 2;
}

Request BuildRequest(uint16_t slaveAddress, uint16_t functionCode, uint16_t startAddress,
                     uint16_t countOrValue) {
    Request frame{};
    frame[0] = static_cast<uint8_t>(slaveAddress & 0xFF);
    frame[1] = static_cast<uint8_t>(functionCode & 0xFF);
    // Address and count go high byte first, unlike the CRC, which Append writes low byte first.
    frame[2] = static_cast<uint8_t>(startAddress >> 8);
    frame[3] = static_cast<uint8_t>(startAddress & 0xFF);
    frame[4] = static_cast<uint8_t>(countOrValue >> 8);
    frame[5] = static_cast<uint8_t>(countOrValue & 0xFF);
    ModbusCrc::Append(frame.data(), frame.size());
    return frame;
}

size_t BitReadByteCount(uint16_t count) {
    return (static_cast<size_t>(count) + 7) / 8;
}

size_t ExpectedResponseLength(uint16_t functionCode, uint16_t count) {
    if (!IsSupportedFunction(functionCode))
        return 0;
    // A write's answer repeats the request, so it is as long as the request.
    if (IsWriteFunction(functionCode))
        return RequestLength;
    // Slave, code, byte count and two CRC bytes make the 5; reading 10 bits gives 5 + 2 = 7 bytes.
    if (IsBitReadFunction(functionCode))
        return 5 + BitReadByteCount(count);
    // Codes 3, 4 and 70 land here: reading 3 registers gives 5 + 6 = 11 bytes.
    return 5 + 2 * static_cast<size_t>(count);
}

} // namespace ModbusFrame
