/*
 * Picks the timing row for a baud rate by band and builds the read timeouts from it, adding the
 * user's turnaround to the row's constant.
 */
#include "LinkTiming.h"

#include <algorithm>

namespace LinkTiming {

Row ForBaudRate(uint32_t baudRate) {
    // Each band runs up to the next bound, so 9600 uses the 9600 to 19199 row and every rate from
    // 38400 up shares the last row.
    if (baudRate < 2400)
        return {640, 32, 48, 8};
    if (baudRate < 4800)
        return {320, 16, 24, 3};
    if (baudRate < 9600)
        return {160, 8, 12, 2};
    if (baudRate < 19200)
        return {80, 4, 6, 1};
    if (baudRate < 38400)
        return {40, 3, 3, 1};
    return {1, 2, 2, 1};
}

int ClampedUserTimeout(uint32_t baudRate, int32_t userTimeoutMs) {
    constexpr int32_t largestConstant = 32767;
    const int32_t room = largestConstant - ForBaudRate(baudRate).constantMs;
    // Negative times become 0, and the ceiling keeps the row's constant plus the user's part at
    // most 32767.
    return std::clamp<int32_t>(userTimeoutMs, 0, room);
}

SerialReadTimeouts ReadTimeouts(uint32_t baudRate, int32_t userTimeoutMs) {
    const Row row = ForBaudRate(baudRate);
    SerialReadTimeouts timeouts;
    timeouts.interByteMs = row.interByteMs;
    timeouts.perByteMs = row.perByteMs;
    timeouts.constantMs = row.constantMs + ClampedUserTimeout(baudRate, userTimeoutMs);
    return timeouts;
}

} // namespace LinkTiming
