/*
 * Sets and reads a line's bit rate through the TCGETS2 and TCSETS2 ioctls, so any integer rate can
 * be given. Both functions fail when the ioctl fails.
 */
#include "SerialBaudRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace SerialBaudRate {

bool Set(int fileDescriptor, uint32_t baudRate) {
    struct termios2 settings {};
    if (ioctl(fileDescriptor, TCGETS2, &settings) != 0)
        return false;
    // Clearing both CBAUD fields and setting BOTHER makes the driver take the rates from c_ispeed
    // and c_ospeed.
    settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baudRate;
    settings.c_ospeed = baudRate;
    return ioctl(fileDescriptor, TCSETS2, &settings) == 0;
}

uint32_t Get(int fileDescriptor) {
    struct termios2 settings {};
    if (ioctl(fileDescriptor, TCGETS2, &settings) != 0)
        return 0;
    return settings.c_ospeed;
}

} // namespace SerialBaudRate
