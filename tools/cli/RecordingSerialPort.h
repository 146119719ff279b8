#pragma once

#include "communication/SerialPort.h"

#include <chrono>
#include <memory>
#include <vector>

// A serial port that passes everything on to another one and notes each exchange the link
// makes on it: the bytes sent, the bytes received and when. link-check looks at the line
// through it while the ordinary link does the talking.
class RecordingSerialPort : public SerialPort {
public:
    using Clock = std::chrono::steady_clock;

    // One read call of the link: when it began and ended, and how many bytes of the exchange
    // had come before it.
    struct ReadCall {
        Clock::time_point started;
        Clock::time_point ended;
        size_t before = 0;
    };
    // One transmission and the reads that followed it.
    struct Exchange {
        std::vector<uint8_t> sent;
        std::vector<uint8_t> received;
        Clock::time_point writeStarted;
        Clock::time_point readStarted; // the first read
        Clock::time_point readEnded;   // the last read
        std::vector<ReadCall> reads;
    };

    explicit RecordingSerialPort(std::unique_ptr<SerialPort> port);

    // The exchanges so far, oldest first; the caller takes them and the record starts afresh.
    std::vector<Exchange> TakeExchanges();

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override;
    bool ReadSettings() override;
    bool ApplySettings(const SerialLineSettings& settings) override;
    void SetReadTimeouts(const SerialReadTimeouts& timeouts) override;
    bool SetRts(bool raised) override;
    void Purge() override;
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override;
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override;
    bool Close() override;
    [[nodiscard]] SerialOpenFailure OpenFailure() const override { return port_->OpenFailure(); }
    [[nodiscard]] bool Lost() const override { return port_->Lost(); }
    [[nodiscard]] PortKindHint KindHint() const override { return port_->KindHint(); }

private:
    std::unique_ptr<SerialPort> port_;
    std::vector<Exchange> exchanges_;
};
