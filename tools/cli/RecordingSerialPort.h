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

    // One transmission and the read that followed it.
    struct Exchange {
        std::vector<uint8_t> sent;
        std::vector<uint8_t> received;
        Clock::time_point writeStarted;
        Clock::time_point readStarted;
        Clock::time_point readEnded;
    };

    explicit RecordingSerialPort(std::unique_ptr<SerialPort> port);

    // The exchanges so far, oldest first; the caller takes them and the record starts afresh.
    std::vector<Exchange> TakeExchanges();

    bool Open(const QString& portName) override;
    bool IsOpen() const override;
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

private:
    std::unique_ptr<SerialPort> port_;
    std::vector<Exchange> exchanges_;
};
