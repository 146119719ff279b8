#pragma once

#include "SerialPort.h"

#include <termios.h>

// A serial port device (or pseudo-terminal) through termios. Ports are held exclusively with
// TIOCEXCL and an advisory lock: TIOCEXCL alone does not stop root from opening the port again.
// Neither stops a program that opened the port before us, so that is looked for first.
class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // A name without a leading slash is taken as a device under /dev ("ttyUSB0").
    static QString DevicePath(const QString& portName);

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override { return fileDescriptor_ >= 0; }
    [[nodiscard]] SerialOpenFailure OpenFailure() const override { return failure_; }
    bool ReadSettings() override;
    bool ApplySettings(const SerialLineSettings& settings) override;
    void SetReadTimeouts(const SerialReadTimeouts& timeouts) override { timeouts_ = timeouts; }
    bool SetRts(bool raised) override;
    void Purge() override;
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override;
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override;
    bool Close() override;

private:
    enum class ModemLine { Set, Missing, Failed };
    // Modem lines may be missing (pseudo-terminals, some adapters): ENOTTY and EINVAL say so.
    ModemLine SetModemLine(int line, bool raised);

    bool Fail(SerialOpenFailure::Kind kind, int descriptor = -1);

    int fileDescriptor_ = -1;
    SerialOpenFailure failure_;
    bool settingsRead_ = false;
    struct termios driverSettings_ {};
    SerialReadTimeouts timeouts_;
};
