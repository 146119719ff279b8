/*
 * Opens a pseudo-terminal pair, keeps both ends open and reads back the line settings a master
 * program has put on the terminal. Create must succeed before MasterDescriptor, SlavePath or the
 * line queries give meaningful results. The destructor closes whichever descriptors were opened,
 * including after a partial failure.
 */
#include "PseudoTerminal.h"

#include "communication/SerialBaudRate.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal() {
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

bool PseudoTerminal::Create(QString* error) {
    // Reports the failing step with the errno text. Descriptors opened before the failure stay in
    // the members and are closed by the destructor.
    auto fail = [&](const char* step) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                                  QString::fromLocal8Bit(strerror(errno)));
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[256] = {};
    if (ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open");
    // Raw from the start: a terminal in its default mode would echo the device's answers back
    // to it as if they were requests.
    struct termios raw {};
    if (tcgetattr(slave_, &raw) != 0)
        return fail("tcgetattr");
    cfmakeraw(&raw);
    if (tcsetattr(slave_, TCSANOW, &raw) != 0)
        return fail("tcsetattr");
    // Answers to a master that has gone are dropped rather than blocking the device.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
    return true;
}

uint32_t PseudoTerminal::LineBitRate() const {
    return SerialBaudRate::Get(master_);
}

// Start bit plus data, parity and stop bits. 8 data bits, no parity and one stop bit give 10,
// which is also the value returned when the settings cannot be read.
int PseudoTerminal::LineBitsPerCharacter() const {
    struct termios line {};
    if (tcgetattr(master_, &line) != 0)
        return 10;
    int dataBits = 8;
    switch (line.c_cflag & CSIZE) {
    case CS5:
        dataBits = 5;
        break;
    case CS6:
        dataBits = 6;
        break;
    case CS7:
        dataBits = 7;
        break;
    default:
        break;
    }
    const int parity = (line.c_cflag & PARENB) ? 1 : 0;
    const int stopBits = (line.c_cflag & CSTOPB) ? 2 : 1;
    return 1 + dataBits + parity + stopBits;
}
