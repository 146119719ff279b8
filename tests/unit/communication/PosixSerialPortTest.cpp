/*
 * Tests PosixSerialPort against a pseudo-terminal pair, whose master end the tests use to feed,
 * read and inspect the line. The fixture fails a test at once if the pair could not be made. Most
 * tests open the slave end with the sequence Open, ReadSettings, ApplySettings, then set read
 * timeouts. The tests check exclusive opening, refusal of a port another descriptor has flock-ed,
 * rates and parity as seen from the master end, and the conditions that end a read.
 */
#include "communication/PosixSerialPort.h"
#include "PtyPair.h"
#include "ResultPrinting.h"
#include "communication/Modbus.h"
#include "communication/SerialBaudRate.h"

#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Only the rate is set; every other line setting keeps the default of SerialLineSettings.
SerialLineSettings Line(uint32_t rate) {
    SerialLineSettings settings;
    settings.baudRate = rate;
    return settings;
}

class PosixSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.IsValid()); }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    void OpenPort(PosixSerialPort& port, const SerialReadTimeouts& timeouts) {
        ASSERT_TRUE(port.Open(pty.SlavePath()));
        ASSERT_TRUE(port.ReadSettings());
        ASSERT_TRUE(port.ApplySettings(Line(9600)));
        port.SetReadTimeouts(timeouts);
    }

    PtyPair pty;
};

// Opening as an unprivileged user is what TIOCEXCL refuses; root passes it regardless.
bool UnprivilegedOpenSucceeds(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    // Without root, a direct open shows whether the exclusive flag refuses it.
    if (geteuid() != 0) {
        const int descriptor = open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (descriptor >= 0)
            close(descriptor);
        return descriptor >= 0;
    }
    // As root, the node is opened up and a child drops to uid and gid 65534 to try the open, since
    // root itself passes the exclusive flag; the group goes first because after setuid the process
    // may no longer change it.
    chmod(name.constData(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int descriptor = open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Exit 0 means the open worked, 1 that it was refused, and 2 that privileges could not be
        // dropped, which the parent also counts as a failed open.
        _exit(descriptor >= 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally also counts as a failed open.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PosixSerialPortTest, APortIsHeldExclusivelyUntilClosed) {
    PosixSerialPort first;
    ASSERT_TRUE(first.Open(pty.SlavePath()));
    PosixSerialPort second;
    // While the first port holds the slave, a second PosixSerialPort in this same process is
    // refused too.
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    EXPECT_FALSE(UnprivilegedOpenSucceeds(pty.SlavePath()));
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(second.Open(pty.SlavePath()));
    EXPECT_TRUE(second.Close());
    // The exclusive flag of the terminal must not outlive our close.
    EXPECT_TRUE(UnprivilegedOpenSucceeds(pty.SlavePath()));
}

TEST_F(PosixSerialPortTest, APortLockedByAnotherProgramCannotBeOpened) {
    const QByteArray path = pty.SlavePath().toLocal8Bit();
    const int other = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // The lock is held through another descriptor, so the link must report PortNotOpened until
    // that descriptor is closed.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ModbusRTUPort link;
    EXPECT_EQ(link.Open(pty.SlavePath(), 3, 3, 2, 0, 300),
              ModbusRTUPort::OpenOutcome::PortNotOpened);
    close(other);
    EXPECT_EQ(link.Open(pty.SlavePath(), 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::Opened);
}

TEST_F(PosixSerialPortTest, OpenFailuresOfTheLinkOnRealFiles) {
    QTemporaryDir folder;
    ModbusRTUPort missing;
    EXPECT_EQ(missing.Open(folder.filePath("ttyNone"), 3, 3, 2, 0, 300),
              ModbusRTUPort::OpenOutcome::PortNotOpened);
    ModbusRTUPort empty;
    EXPECT_EQ(empty.Open(QString(), 3, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::PortNotOpened);
    // A device that is no terminal has no line settings to read.
    ModbusRTUPort notATerminal;
    // /dev/null opens but reads no terminal settings, so the outcome is SettingsNotRead, and Close
    // still returns Done.
    EXPECT_EQ(notATerminal.Open("/dev/null", 3, 3, 2, 0, 300),
              ModbusRTUPort::OpenOutcome::SettingsNotRead);
    EXPECT_EQ(notATerminal.Close(), ModbusRTUPort::Outcome::Done);
}

TEST_F(PosixSerialPortTest, NamesWithoutPathAreDevicesUnderDev) {
    // A bare name gets /dev/ in front of it, while a name that already starts with a slash is kept
    // as it is.
    EXPECT_EQ(PosixSerialPort::DevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(PosixSerialPort::DevicePath("/dev/pts/3"), "/dev/pts/3");
}

TEST_F(PosixSerialPortTest, RatesWithoutAConstantSuchAs256000AreSet) {
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(port.ReadSettings());
    SerialLineSettings settings = Line(256000);
    settings.parity = SerialParity::Space;
    settings.twoStopBits = true;
    ASSERT_TRUE(port.ApplySettings(settings));
    // The rate is read back at the master end, so 256000 and then 1200 must both reach the
    // terminal.
    EXPECT_EQ(SerialBaudRate::Get(pty.MasterDescriptor()), 256000u);
    ASSERT_TRUE(port.ApplySettings(Line(1200)));
    EXPECT_EQ(SerialBaudRate::Get(pty.MasterDescriptor()), 1200u);
    // A pseudo-terminal has no RTS line: setting it reports that, and nothing fails.
    EXPECT_FALSE(port.SetRts(true));
    EXPECT_FALSE(port.SetRts(false));
}

TEST_F(PosixSerialPortTest, AParityCanBeSetAgainAfterARateOfItsOwn) {
    // A pseudo-terminal drops the parity bit; with the rate of the last operation still on the
    // terminal, every later open failed to set the line up.
    for (const SerialParity parity : {SerialParity::Even, SerialParity::Even, SerialParity::Odd}) {
        PosixSerialPort port;
        ASSERT_TRUE(port.Open(pty.SlavePath()));
        ASSERT_TRUE(port.ReadSettings());
        SerialLineSettings settings = Line(19200);
        settings.parity = parity;
        EXPECT_TRUE(port.ApplySettings(settings));
        EXPECT_EQ(SerialBaudRate::Get(pty.MasterDescriptor()), 19200u);
        ASSERT_TRUE(port.Close());
    }
}

TEST_F(PosixSerialPortTest, WrittenBytesReachTheFarEnd) {
    PosixSerialPort port;
    OpenPort(port, {50, 0, 60000});
    const std::vector<uint8_t> frame = {0x01, 0x46, 0x01, 0x59, 0x00, 0x01, 0x98, 0x2A};
    ASSERT_TRUE(port.Write(frame.data(), frame.size()));
    // Drain is called before the far end is read.
    port.Drain();
    EXPECT_EQ(pty.ReadFromSlave(frame.size()), frame);
}

TEST_F(PosixSerialPortTest, AGapLongerThanTheInterByteTimeoutEndsTheRead) {
    PosixSerialPort port;
    // The total timeout is far away: only the gap can end these reads early.
    OpenPort(port, {50, 0, 120000});
    pty.WriteToSlave({1, 2, 3});
    uint8_t buffer[16] = {};
    const auto start = Clock::now();
    // The three bytes arrive together, and the 50 ms gap after them ends the read long before the
    // total timeout.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 3u);
    pty.WriteToSlave({4, 5});
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 2u);
    // Each read fills the buffer from its start, so the later bytes 4 and 5 land at index 0 and 1.
    EXPECT_EQ(buffer[0], 4);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
}

TEST_F(PosixSerialPortTest, AReadEndsWhenFullOrComplete) {
    PosixSerialPort port;
    OpenPort(port, {120000, 0, 120000});
    const auto start = Clock::now();
    pty.WriteToSlave({1, 2, 3, 4, 5, 6});
    uint8_t buffer[4] = {};
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 4u);
    uint8_t rest[16] = {};
    size_t asked = 0;
    // The check gets the bytes received so far and their count, and a true answer ends the read:
    // after bytes 5 and 6 it sees n 2 and bytes[1] 6.
    const size_t received = port.Read(rest, sizeof rest, [&](const uint8_t* bytes, size_t n) {
        asked = n;
        return n >= 2 && bytes[1] == 6;
    });
    EXPECT_EQ(received, 2u);
    EXPECT_EQ(asked, 2u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
}

TEST_F(PosixSerialPortTest, ASilentLineEndsAtTheTotalTimeoutAndAPurgeDropsOldBytes) {
    PosixSerialPort port;
    OpenPort(port, {1, 1, 5});
    uint8_t buffer[8] = {};
    // Nothing is queued, so the short timeouts end the read with 0 bytes.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 0u);
    pty.WriteToSlave({9, 9, 9});
    // Wait until the bytes are queued at our end before dropping them.
    port.SetReadTimeouts({120000, 0, 120000});
    uint8_t first[1] = {};
    // Reading one byte proves the bytes have arrived; Purge must then drop the two 9s still
    // queued, so the next read returns 0.
    ASSERT_EQ(port.Read(first, 1, nullptr), 1u);
    port.Purge();
    port.SetReadTimeouts({1, 1, 5});
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 0u);
}

TEST_F(PosixSerialPortTest, AHangUpOfTheFarEndEndsTheReadAtOnce) {
    PosixSerialPort port;
    OpenPort(port, {120000, 0, 120000});
    pty.CloseMaster();
    uint8_t buffer[8] = {};
    const auto start = Clock::now();
    // With the master closed, the read returns 0 right away instead of waiting out the two-minute
    // timeouts.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, nullptr), 0u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
}

} // namespace
