/*
 * Orders the candidate line settings and slave addresses a scan tries, and computes how long each
 * probe waits. Settings and Addresses each build their list through a local add that keeps only
 * candidates inside the limits and drops duplicates, so whatever is added first fixes the
 * position. Text formats a setting for display. WireTime and Turnaround combine into ProbeWait.
 */
#include "ScanPlan.h"

#include "LineSettingTables.h"

#include <algorithm>

namespace {

constexpr int EvenParity = 0;
constexpr int NoParity = 2;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Example: 8E1 gives 1 start + 8 data + 1 parity + 1 stop = 11 bits. 8N2 gives 1 + 8 + 0 + 2 = 11
// as well.
int BitsPerCharacter(const ScanSetting& setting) {
    return 1 + 8 + (setting.parityIndex == NoParity ? 0 : 1) + (setting.stopBits == 0 ? 1 : 2);
}

} // namespace

namespace ScanPlan {

std::vector<ScanSetting> Settings(const Limits& limits, const ConnectionSettings& stored) {
    std::vector<ScanSetting> order;
    auto add = [&](const ScanSetting& setting, bool anyStopBits = false) {
        if (Contains(limits.baudIndices, setting.baudIndex) &&
            Contains(limits.parityIndices, setting.parityIndex) &&
            (anyStopBits || Contains(limits.stopBits, setting.stopBits)) &&
            std::find(order.begin(), order.end(), setting) == order.end())
            order.push_back(setting);
    };
    // The stored stop bits are kept even where the scan tries one stop bit only.
    add({stored.baudIndex, stored.parityIndex, stored.stopBits == 0 ? 0 : 1}, true);
    // The common settings come once for each allowed stop-bit count, before the full sweep. Each
    // one is still dropped when its rate or parity lies outside the limits.
    for (const int stop : limits.stopBits) {
        add({3, EvenParity, stop});
        add({3, NoParity, stop});
        add({4, EvenParity, stop});
        add({4, NoParity, stop});
        add({7, NoParity, stop});
    }
    // The rest: the rates from 9600 upwards (256000 last), then downwards from 4800.
    static const int rateOrder[] = {3, 4, 5, 6, 7, 8, 2, 1, 0};
    static const int parityOrder[] = {EvenParity, NoParity, 1};
    for (const int baud : rateOrder)
        for (const int parity : parityOrder)
            for (const int stop : limits.stopBits)
                add({baud, parity, stop});
    // Indices the limits name that none of the orders above know, in the limits' order.
    for (const int baud : limits.baudIndices)
        for (const int parity : limits.parityIndices)
            for (const int stop : limits.stopBits)
                add({baud, parity, stop});
    return order;
}

std::vector<int> Addresses(const Limits& limits, int storedAddress) {
    std::vector<int> order;
    auto add = [&](int address) {
        if (address >= limits.firstAddress && address <= limits.lastAddress &&
            address >= LowestAddress && address <= HighestAddress &&
            std::find(order.begin(), order.end(), address) == order.end())
            order.push_back(address);
    };
    add(storedAddress);
    // Addresses outside the limits or outside LowestAddress to HighestAddress are dropped, so a
    // stored address of 0 never appears in the list.
    for (int address = 1; address <= 10; ++address)
        add(address);
    add(HighestAddress);
    for (int address = limits.firstAddress; address <= limits.lastAddress; ++address)
        add(address);
    return order;
}

QString Text(const ScanSetting& setting) {
    const auto rate = LineSettingTables::BaudRateForIndex(setting.baudIndex);
    static const char parityLetters[] = {'E', 'O', 'N', 'M', 'S'};
    // A parity index outside 0 to 4 shows as '?', in the same way as an index without a rate.
    const char parity = setting.parityIndex >= 0 && setting.parityIndex < 5
                            ? parityLetters[setting.parityIndex]
                            : '?';
    return QStringLiteral("%1 8%2%3")
        .arg(rate ? QString::number(*rate) : QStringLiteral("?"),
             QString(QChar::fromLatin1(parity)), QString::number(setting.stopBits == 0 ? 1 : 2));
}

std::chrono::microseconds WireTime(const ScanSetting& setting, size_t bytes) {
    const auto rate = LineSettingTables::BaudRateForIndex(setting.baudIndex).value_or(9600);
    const auto bits = static_cast<int64_t>(bytes) * BitsPerCharacter(setting);
    // The result is rounded up to the next microsecond. For example, 11 bytes of 11 bits at 9600
    // is 121 bits: 121000000 / 9600 = 12604.17, giving 12605 µs. An index without a rate is timed
    // as 9600.
    return std::chrono::microseconds((bits * 1000000 + rate - 1) / rate);
}

std::chrono::microseconds Turnaround(int userTimeoutMs) {
    // A user timeout of 0, or one shorter than DeviceTurnaround, leaves DeviceTurnaround.
    return std::max<std::chrono::microseconds>(DeviceTurnaround,
                                               std::chrono::milliseconds(userTimeoutMs));
}

std::chrono::microseconds ProbeWait(const ScanSetting& setting, size_t requestBytes,
                                    size_t answerBytes, int userTimeoutMs) {
    return WireTime(setting, requestBytes + answerBytes) + Turnaround(userTimeoutMs);
}

} // namespace ScanPlan
