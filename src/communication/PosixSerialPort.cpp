#include "PosixSerialPort.h"

#include "PortHolders.h"
#include "SerialBaudRate.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

tcflag_t CharacterSizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

tcflag_t ParityFlags(SerialParity parity) {
    switch (parity) {
    case SerialParity::Even:
        return PARENB;
    case SerialParity::Odd:
        return PARENB | PARODD;
    case SerialParity::Mark:
        return PARENB | CMSPAR | PARODD;
    case SerialParity::Space:
        return PARENB | CMSPAR;
    case SerialParity::None:
        break;
    }
    return 0;
}

// Waits until the port has bytes, or until the deadline. Returns >0 readable, 0 timed out,
// <0 the line is gone (hang-up or error without data).
int WaitReadable(int fileDescriptor, Clock::time_point deadline) {
    for (;;) {
        const auto now = Clock::now();
        const auto left = deadline > now ? deadline - now : Clock::duration::zero();
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        struct timespec timeout {};
        timeout.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
        timeout.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        struct pollfd descriptor {};
        descriptor.fd = fileDescriptor;
        descriptor.events = POLLIN;
        const int result = ppoll(&descriptor, 1, &timeout, nullptr);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return -1;
        if (result == 0)
            return 0;
        if (descriptor.revents & POLLIN)
            return 1;
        return -1;
    }
}

} // namespace

PosixSerialPort::~PosixSerialPort() {
    if (IsOpen())
        Close();
}

QString PosixSerialPort::DevicePath(const QString& portName) {
    if (portName.startsWith(QLatin1Char('/')))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

bool PosixSerialPort::Fail(SerialOpenFailure::Kind kind, int descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
    failure_.kind = kind;
    return false;
}

bool PosixSerialPort::Open(const QString& portName) {
    failure_ = {};
    if (IsOpen() || portName.isEmpty())
        return Fail(SerialOpenFailure::Kind::Other);
    const QString devicePath = DevicePath(portName);
    const QByteArray path = devicePath.toLocal8Bit();
    // Non-blocking only for the open itself, so that a port without carrier does not hang it.
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        switch (errno) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return Fail(SerialOpenFailure::Kind::Missing);
        case EACCES:
        case EPERM:
            return Fail(SerialOpenFailure::Kind::PermissionDenied);
        case EBUSY:
            return Fail(SerialOpenFailure::Kind::Held);
        default:
            return Fail(SerialOpenFailure::Kind::Other);
        }
    }
    // Two masters on one line take each other's answers: a terminal another program has open
    // is not ours to use, whatever locks it took.
    if (isatty(descriptor)) {
        const QStringList holders = PortHolders::OtherHolders(devicePath);
        if (!holders.isEmpty()) {
            failure_.holders = holders.join(QStringLiteral(", "));
            return Fail(SerialOpenFailure::Kind::Held, descriptor);
        }
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return Fail(errno == EWOULDBLOCK ? SerialOpenFailure::Kind::Held
                                         : SerialOpenFailure::Kind::Other,
                    descriptor);
    // Not a terminal at all: let ReadSettings report it.
    if (ioctl(descriptor, TIOCEXCL) != 0 && errno != ENOTTY)
        return Fail(SerialOpenFailure::Kind::Other, descriptor);
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    fileDescriptor_ = descriptor;
    settingsRead_ = false;
    return true;
}

bool PosixSerialPort::ReadSettings() {
    if (!IsOpen())
        return false;
    settingsRead_ = tcgetattr(fileDescriptor_, &driverSettings_) == 0;
    if (!settingsRead_)
        failure_.kind =
            errno == ENOTTY ? SerialOpenFailure::Kind::NotSerial : SerialOpenFailure::Kind::Other;
    return settingsRead_;
}

bool PosixSerialPort::ApplySettings(const SerialLineSettings& settings) {
    if (!IsOpen() || !settingsRead_)
        return false;
    struct termios line = driverSettings_;
    line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP |
                                           INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    if (settings.parity != SerialParity::None)
        line.c_iflag |= INPCK;
    line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    line.c_cflag |= CLOCAL | CREAD | CharacterSizeFlag(settings.dataBits) |
                    ParityFlags(settings.parity) | (settings.twoStopBits ? CSTOPB : 0);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    line.c_cc[VSTART] = 0;
    line.c_cc[VSTOP] = 0;
    // A rate left behind by SerialBaudRate::Set (BOTHER) makes the C library compare the
    // whole setting after the change; a pseudo-terminal drops the parity bit and the change
    // would count as failed. The rate is set right below in any case.
    cfsetispeed(&line, B9600);
    cfsetospeed(&line, B9600);
    if (tcsetattr(fileDescriptor_, TCSANOW, &line) != 0)
        return false;
    if (!SerialBaudRate::Set(fileDescriptor_, settings.baudRate))
        return false;
    return SetModemLine(TIOCM_DTR, true) != ModemLine::Failed;
}

PosixSerialPort::ModemLine PosixSerialPort::SetModemLine(int line, bool raised) {
    int bits = line;
    if (ioctl(fileDescriptor_, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return ModemLine::Set;
    return errno == ENOTTY || errno == EINVAL ? ModemLine::Missing : ModemLine::Failed;
}

bool PosixSerialPort::SetRts(bool raised) {
    return IsOpen() && SetModemLine(TIOCM_RTS, raised) == ModemLine::Set;
}

void PosixSerialPort::Purge() {
    if (IsOpen())
        tcflush(fileDescriptor_, TCIOFLUSH);
}

bool PosixSerialPort::Write(const uint8_t* data, size_t length) {
    if (!IsOpen())
        return false;
    size_t written = 0;
    while (written < length) {
        const ssize_t result = ::write(fileDescriptor_, data + written, length - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

void PosixSerialPort::Drain() {
    if (!IsOpen())
        return;
    while (tcdrain(fileDescriptor_) != 0 && errno == EINTR) {
    }
}

size_t PosixSerialPort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    if (!IsOpen() || maximum == 0)
        return 0;
    const auto start = Clock::now();
    const auto total = std::chrono::milliseconds(
        static_cast<int64_t>(timeouts_.perByteMs) * maximum + timeouts_.constantMs);
    const auto totalDeadline = start + total;
    const auto interByte = std::chrono::milliseconds(timeouts_.interByteMs);
    size_t received = 0;
    while (received < maximum) {
        auto deadline = totalDeadline;
        if (received > 0 && timeouts_.interByteMs > 0)
            deadline = std::min(deadline, Clock::now() + interByte);
        if (WaitReadable(fileDescriptor_, deadline) <= 0)
            break;
        const ssize_t count = ::read(fileDescriptor_, buffer + received, maximum - received);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            break; // hang-up: the other end is gone
        received += static_cast<size_t>(count);
        if (complete && complete(buffer, received))
            break;
    }
    return received;
}

void PosixSerialPort::ClearError() {
    // termios keeps no sticky error state to reset: parity and framing errors come with the
    // bytes they concern, and the next exchange starts with a purge.
}

bool PosixSerialPort::Close() {
    if (!IsOpen())
        return false;
    // The exclusive flag belongs to the terminal, not to this descriptor: it would outlive the
    // close while anyone else (a simulator on a pseudo-terminal) keeps the terminal open.
    ioctl(fileDescriptor_, TIOCNXCL);
    const int result = ::close(fileDescriptor_);
    fileDescriptor_ = -1;
    settingsRead_ = false;
    return result == 0;
}
