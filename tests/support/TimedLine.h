#pragma once

#include "ScriptedSerialPort.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A line with a clock of its own: the device answers each request after a set turnaround, and
// the link's waits pass in that clock rather than in real time, so that a device slower than
// the link's timeout is played exactly and at once.
struct TimedLine {
    uint32_t baudRate = 115200;
    // From the end of the request to the first byte of the answer.
    int turnaroundMs = 0;
    // A two-wire adapter: every request comes back as it leaves.
    bool echoes = false;
    // A device that takes one request at a time: one that arrives while it is still busy with
    // the last waits for it, so late answers queue up behind each other.
    bool oneAtATime = false;
    // The device: the answer to a request, or nothing.
    std::function<std::optional<Bytes>(const Bytes& request)> device;
    // Bytes that arrive by themselves, at the given times (ms), as from a chattering line.
    std::vector<std::pair<int64_t, Bytes>> unbidden;

    // Record.
    std::vector<Bytes> written;
    std::vector<int64_t> writtenAtUs;
    int64_t nowUs = 0;

    // Internal: when a device taking one request at a time is free again (µs).
    int64_t deviceFreeUs = 0;
    // Internal: bytes on their way, by the time they arrive (µs).
    std::multimap<int64_t, uint8_t> arrivals;
    SerialReadTimeouts timeouts;
    bool isOpen = false;
};

// A device of holding registers (function 3): register n holds values[n]; other requests get
// no answer.
std::function<std::optional<Bytes>(const Bytes&)>
HoldingRegisters(uint8_t slave, const std::vector<uint16_t>& values);

class TimedSerialPort : public SerialPort {
public:
    explicit TimedSerialPort(std::shared_ptr<TimedLine> line);

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override { return line_->isOpen; }
    bool ReadSettings() override { return true; }
    bool ApplySettings(const SerialLineSettings& settings) override;
    void SetReadTimeouts(const SerialReadTimeouts& timeouts) override;
    bool SetRts(bool) override { return false; }
    void Purge() override;
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override {}
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override {}
    bool Close() override;
    [[nodiscard]] std::chrono::steady_clock::time_point Now() const override;

private:
    [[nodiscard]] int64_t ByteTimeUs() const;
    void Schedule(int64_t atUs, const Bytes& bytes);

    std::shared_ptr<TimedLine> line_;
};
