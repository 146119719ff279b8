#pragma once

#include "communication/SlaveAddress.h"
#include "foundation/ConnectionSettings.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

// What a line scan tries and in which order: candidate line settings (always 8 data bits) and
// slave addresses. Most devices sit at the settings last stored, at a common setting or at a
// low address, so those come first.
struct ScanSetting {
    int baudIndex = 0;   // as the connection settings store it
    int parityIndex = 0; // 0 even, 1 odd, 2 none
    int stopBits = 0;    // 0 one, 1 two

    bool operator==(const ScanSetting& other) const {
        return baudIndex == other.baudIndex && parityIndex == other.parityIndex &&
               stopBits == other.stopBits;
    }
    bool operator!=(const ScanSetting& other) const { return !(*this == other); }
};

namespace ScanPlan {

constexpr int LowestAddress = SlaveAddress::First;
constexpr int HighestAddress = SlaveAddress::Last;

struct Limits {
    std::vector<int> baudIndices = {0, 1, 2, 3, 4, 5, 6, 7}; // 1200 .. 115200
    std::vector<int> parityIndices = {0, 1, 2};
    std::vector<int> stopBits = {0};
    int firstAddress = LowestAddress;
    int lastAddress = HighestAddress;
};

// The stored setting first (when the limits allow its rate and parity), then 9600 and 19200 8E1 and
// 8N1, 115200 8N1, then the rest from 9600 up and from 4800 down.
std::vector<ScanSetting> Settings(const Limits& limits, const ConnectionSettings& stored);
// Within the limits: the stored address, 1 to 10 and 247 first, then the rest in ascending
// order.
std::vector<int> Addresses(const Limits& limits, int storedAddress);

// "19200 8E1"; "?" for an index without a rate.
QString Text(const ScanSetting& setting);

// Devices turn the line round 1 to 20 ms after a request: the least a probe waits for an
// answer beyond its time on the wire.
constexpr std::chrono::milliseconds DeviceTurnaround{20};

// The turnaround allowed for: DeviceTurnaround, or the user's timeout when that is longer.
std::chrono::microseconds Turnaround(int userTimeoutMs);
// How long one probe waits for an answer, counted from the start of the request: the request
// and the answer on the wire plus the turnaround.
std::chrono::microseconds ProbeWait(const ScanSetting& setting, size_t requestBytes,
                                    size_t answerBytes, int userTimeoutMs);
// Wire time of bytes at the setting: start, 8 data, parity and stop bits per character.
std::chrono::microseconds WireTime(const ScanSetting& setting, size_t bytes);

} // namespace ScanPlan
