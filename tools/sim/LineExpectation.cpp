#include "LineExpectation.h"

#include "communication/SerialBaudRate.h"

#include <termios.h>

bool LineExpectation::Matches(int terminalDescriptor) const {
    if (!IsSet())
        return true;
    if (rate != 0 && SerialBaudRate::Get(terminalDescriptor) != rate)
        return false;
    struct termios line {};
    if (tcgetattr(terminalDescriptor, &line) != 0)
        return false;
    if (parity) {
        // A pseudo-terminal clears PARENB whatever the master asks; the parity check on input,
        // which masters switch on with the parity, still tells.
        SerialParity master = SerialParity::None;
        if ((line.c_cflag & PARENB) || (line.c_iflag & INPCK)) {
            const bool odd = (line.c_cflag & PARODD) != 0;
            if (line.c_cflag & CMSPAR)
                master = odd ? SerialParity::Mark : SerialParity::Space;
            else
                master = odd ? SerialParity::Odd : SerialParity::Even;
        }
        if (master != *parity)
            return false;
    }
    return !twoStopBits || ((line.c_cflag & CSTOPB) != 0) == *twoStopBits;
}

std::vector<uint8_t> LineExpectation::Noise(const std::vector<uint8_t>& frame) {
    // Characters cut at the wrong rate: the frame's bytes scrambled, one more than the frame.
    std::vector<uint8_t> noise;
    for (size_t i = 0; i < frame.size(); ++i)
        noise.push_back(static_cast<uint8_t>((frame[i] ^ 0xA5) + 0x3C * i));
    noise.push_back(0xFF);
    return noise;
}
