#pragma once

#include "NetworkAddress.h"
#include "SerialPort.h"

#include <deque>
#include <memory>
#include <vector>

// A network port in place of a serial port, so that the link above keeps its RTU framing, its
// echo handling and its answer matching. Only ever connects out.
// - rtu+tcp: the TCP stream carries the RTU bytes as they are. A segment is not a frame: the
//   link rebuilds frames from their expected length, as on a serial line.
// - tcp: each RTU request written is sent as a Modbus TCP request (MBAP header, the slave
//   address as unit identifier, a new transaction identifier); each answer is handed back as
//   the RTU frame the device would have sent. An answer carrying another transaction
//   identifier (the late answer to an earlier request) is dropped, never handed up.
// Line settings and RTS belong to the server's side of the line: they are not sent.
class NetworkPort : public SerialPort {
public:
    NetworkPort() = default;
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // How long a connection may take to be set up.
    static void SetConnectTimeoutMs(int milliseconds);
    static int ConnectTimeoutMs();

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override { return socket_ >= 0; }
    [[nodiscard]] SerialOpenFailure OpenFailure() const override { return failure_; }
    bool ReadSettings() override { return IsOpen(); }
    bool ApplySettings(const SerialLineSettings&) override { return IsOpen(); }
    // The link's timeouts, plus the round trip the connection took to set up: a server far
    // away answers that much later.
    void SetReadTimeouts(const SerialReadTimeouts& timeouts) override { timeouts_ = timeouts; }
    bool SetRts(bool) override { return false; }
    void Purge() override;
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override {}
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override {}
    bool Close() override;
    [[nodiscard]] bool Lost() const override { return lost_; }
    [[nodiscard]] PortKindHint KindHint() const override { return hint_; }

    [[nodiscard]] int RoundTripMs() const { return roundTripMs_; }

private:
    bool Fail(SerialOpenFailure::Kind kind);
    // Receives what the socket holds within the deadline into raw_; false when nothing came
    // (time out, or the connection is gone).
    bool Receive(std::chrono::steady_clock::time_point deadline);
    // Moves whole Modbus TCP answers from raw_ to decoded_ as RTU frames.
    void DecodeModbusTcp();
    // Whether the stream of an rtu+tcp port begins like a Modbus TCP answer.
    void CheckForModbusTcp();

    NetworkAddress address_;
    int socket_ = -1;
    SerialOpenFailure failure_;
    SerialReadTimeouts timeouts_;
    int roundTripMs_ = 0;
    bool lost_ = false;
    PortKindHint hint_ = PortKindHint::None;
    // tcp: bytes received not yet decoded, and the RTU frames decoded not yet read.
    std::vector<uint8_t> raw_;
    std::deque<uint8_t> decoded_;
    uint16_t transaction_ = 0;
    uint8_t unit_ = 0;
    bool awaiting_ = false;
    // rtu+tcp: the bytes received since the last purge, for the kind check.
    std::vector<uint8_t> seen_;
};

// The port for a name: a network port for tcp:// and rtu+tcp:// names, else the system's
// serial port.
std::unique_ptr<SerialPort> PortForName(const QString& portName);
