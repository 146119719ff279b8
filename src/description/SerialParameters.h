/*
 * Lists the serial settings a device supports, one vector per setting. An empty vector means the
 * description gave no entries for that setting.
 */
#pragma once

#include "description/CommunicationParameters.h"

#include <cstdint>
#include <vector>

// Serial settings a device supports. Parity entries: 0 none, 1 odd, 2 even.
class SerialParameters : public CommunicationParameters {
public:
    SerialParameters() = default;
    // The arguments come in baud rate, data bits, parity, stop bits order.
    SerialParameters(std::vector<std::int32_t> baudRate, std::vector<std::int32_t> dataBits,
                     std::vector<std::int32_t> parity, std::vector<std::int32_t> stopBits)
        : baudRate(std::move(baudRate)), dataBits(std::move(dataBits)), parity(std::move(parity)),
          stopBits(std::move(stopBits)) {}

    [[nodiscard]] const std::vector<std::int32_t>& GetBaudRate() const { return baudRate; }
    [[nodiscard]] const std::vector<std::int32_t>& GetDataBits() const { return dataBits; }
    // Each parity entry is 0, 1 or 2, as produced by ReadParityList.
    [[nodiscard]] const std::vector<std::int32_t>& GetParity() const { return parity; }
    [[nodiscard]] const std::vector<std::int32_t>& GetStopBits() const { return stopBits; }

private:
    std::vector<std::int32_t> baudRate;
    std::vector<std::int32_t> dataBits;
    std::vector<std::int32_t> parity;
    std::vector<std::int32_t> stopBits;
};
