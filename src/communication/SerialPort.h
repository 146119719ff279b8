#pragma once

#include "SerialLineSettings.h"

#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

// Why opening a port failed, as far as the system tells.
struct SerialOpenFailure {
    enum class Kind {
        None,
        Missing,          // no such device
        PermissionDenied, // the user may not open it
        Held,             // another program holds it
        NotSerial,        // it is no terminal (a regular file, say)
        Other,
        // Network ports (tcp://, rtu+tcp://).
        BadAddress,        // the name is no valid network address
        HostNotFound,      // the host name does not resolve
        ConnectionRefused, // nothing listens there, or the server takes no further connection
        ConnectTimedOut,   // no answer to the connection request in time
        Unreachable,       // no route to the host or its network
    };
    Kind kind = Kind::None;
    // The programs that hold the port, when they are known ("mbpoll (pid 812)").
    QString holders;
};

// What the bytes received on a network port look like when they are not what its kind expects:
// a hint that the port kind (tcp:// or rtu+tcp://) is the wrong one for the server.
enum class PortKindHint { None, LooksLikeModbusTcp, LooksLikeRtu };

// The serial port operations the Modbus link needs, behind an interface so that tests can put
// a scripted line in place of a real port.
class SerialPort {
public:
    // Called after every chunk of a read with all bytes received so far; true ends the read.
    using ReadCompletion = std::function<bool(const uint8_t* received, size_t count)>;

    virtual ~SerialPort() = default;

    // Opens the port for reading and writing, held exclusively: fails while another program
    // or another SerialPort holds it.
    virtual bool Open(const QString& portName) = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // Why the last Open or ReadSettings failed; Kind::None after a success.
    [[nodiscard]] virtual SerialOpenFailure OpenFailure() const { return {}; }
    // Reads the line settings the driver has now; they are the base of ApplySettings.
    virtual bool ReadSettings() = 0;
    // Raw bytes, the given rate and character format, no flow control, DTR on; RTS is left to
    // SetRts.
    virtual bool ApplySettings(const SerialLineSettings& settings) = 0;
    virtual void SetReadTimeouts(const SerialReadTimeouts& timeouts) = 0;
    // False when the port has no RTS line to drive.
    virtual bool SetRts(bool raised) = 0;
    // Drops whatever waits in the input and output buffers.
    virtual void Purge() = 0;
    // One blocking write of the whole buffer.
    virtual bool Write(const uint8_t* data, size_t length) = 0;
    // Waits until the written bytes have left the driver.
    virtual void Drain() = 0;
    // Reads up to maximum bytes within the read timeouts; returns the number received.
    virtual size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) = 0;
    // Resets the port's error state after a failed exchange.
    virtual void ClearError() = 0;
    virtual bool Close() = 0;
    // True once the other end has closed the connection (network ports): nothing more can be
    // sent or received until the port is opened again.
    [[nodiscard]] virtual bool Lost() const { return false; }
    // What the bytes received since the last Purge look like, when they do not fit the kind.
    [[nodiscard]] virtual PortKindHint KindHint() const { return PortKindHint::None; }
    // The line's clock: how the link measures how late a device answers. A scripted line keeps
    // a clock of its own, so that late answers can be played without waiting for them.
    [[nodiscard]] virtual std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::now();
    }
};
