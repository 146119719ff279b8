#pragma once

#include <cstdint>

enum class SerialParity { None, Even, Odd, Mark, Space };

// What the link asks of the line: rate, character format, and the bounds of one read.
struct SerialLineSettings {
    uint32_t baudRate = 9600;
    int dataBits = 8;
    SerialParity parity = SerialParity::None;
    bool twoStopBits = false;
};

// One read returns when the buffer is full, when interByteMs pass after a byte without a
// further byte, or when perByteMs x (bytes asked for) + constantMs have passed in all.
struct SerialReadTimeouts {
    int interByteMs = 0;
    int perByteMs = 0;
    int constantMs = 0;
};
