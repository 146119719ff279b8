#pragma once

#include "communication/SerialPort.h"

#include <memory>
#include <vector>

class SimulatedDevice;

// A SerialPort that reaches no line: each request frame written is answered at once by a
// device model held in memory. The link, the controllers and every rule above them run as
// they do against a device on a line.
class OfflinePort : public SerialPort {
public:
    explicit OfflinePort(std::shared_ptr<SimulatedDevice> device);

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override { return open_; }
    bool ReadSettings() override { return open_; }
    bool ApplySettings(const SerialLineSettings&) override { return open_; }
    void SetReadTimeouts(const SerialReadTimeouts&) override {}
    bool SetRts(bool) override { return true; }
    void Purge() override { pending_.clear(); }
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override {}
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override {}
    bool Close() override;

private:
    std::shared_ptr<SimulatedDevice> device_;
    bool open_ = false;
    // The answer still to be read.
    std::vector<uint8_t> pending_;
};
