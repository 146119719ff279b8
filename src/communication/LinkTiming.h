#pragma once

#include "SerialLineSettings.h"

#include <cstdint>

// The link's timing by bit rate: how long a read may take and how long RTS stays up after
// the frame has left.
namespace LinkTiming {

struct Row {
    int interByteMs;
    int perByteMs;
    int constantMs;
    int transmitPauseMs;
};

// Rates between the table's rows take the row of the next lower listed rate; rates above
// 19200 share the fastest row.
Row ForBaudRate(uint32_t baudRate);

// The read constant is a signed 16-bit quantity (table constant + user timeout). The user
// timeout is clamped to 0 .. 32767 - constant so that the sum can never wrap to a negative
// or tiny value.
int ClampedUserTimeout(uint32_t baudRate, int32_t userTimeoutMs);

SerialReadTimeouts ReadTimeouts(uint32_t baudRate, int32_t userTimeoutMs);

} // namespace LinkTiming
