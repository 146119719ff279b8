#pragma once

#include <cstdint>

// Any bit rate, also those without a B-constant such as 256000, through the kernel's termios2
// interface. Kept apart because the kernel header clashes with <termios.h>.
namespace SerialBaudRate {

bool Set(int fileDescriptor, uint32_t baudRate);

// The output rate the line is set to, or 0 when it cannot be read.
uint32_t Get(int fileDescriptor);

} // namespace SerialBaudRate
