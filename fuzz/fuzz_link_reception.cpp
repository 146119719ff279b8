// The link's reception of arbitrary bytes from the line. The input chooses the request (its
// first two bytes: function code and count) and then holds, per attempt, one length byte and
// that many bytes that the line delivers as the answer. Whatever arrives, a request succeeds
// only on an answer whose CRC is intact, fills exactly the words it was asked for and nothing
// beyond them, and makes no more than three attempts.
#include "FuzzSupport.h"
#include "communication/Modbus.h"
#include "communication/ModbusCrc.h"
#include "communication/ModbusFrame.h"

#include <memory>
#include <vector>

namespace {

struct Line {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int writes = 0;
    int reads = 0;
    std::vector<std::vector<std::uint8_t>> delivered;
};

// Hands the next answer over one byte at a time, asking the link after each whether it is
// complete, as a slow line would.
class FuzzedSerialPort : public SerialPort {
public:
    explicit FuzzedSerialPort(Line& line) : line_(line) {}
    bool Open(const QString&) override { return open_ = true; }
    bool IsOpen() const override { return open_; }
    bool ReadSettings() override { return true; }
    bool ApplySettings(const SerialLineSettings&) override { return true; }
    void SetReadTimeouts(const SerialReadTimeouts&) override {}
    bool SetRts(bool) override { return false; }
    void Purge() override {}
    bool Write(const uint8_t*, size_t length) override {
        if (length != ModbusFrame::RequestLength)
            std::abort();
        ++line_.writes;
        return true;
    }
    void Drain() override {}
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override {
        ++line_.reads;
        std::size_t length = 0;
        if (line_.size > 0) {
            length = std::min<std::size_t>(line_.data[0], line_.size - 1);
            ++line_.data;
            --line_.size;
        }
        const std::uint8_t* answer = line_.data;
        line_.data += length;
        line_.size -= length;
        std::size_t received = 0;
        while (received < length && received < maximum) {
            buffer[received] = answer[received];
            ++received;
            if (complete(buffer, received))
                break;
        }
        line_.delivered.emplace_back(buffer, buffer + received);
        return received;
    }
    void ClearError() override {}
    bool Close() override {
        open_ = false;
        return true;
    }

private:
    Line& line_;
    bool open_ = false;
};

constexpr std::uint16_t Codes[] = {1, 2, 3, 4, 5, 6, 70, 71, 16};
constexpr std::uint16_t Guard = 0xA5A5;
constexpr std::size_t GuardWords = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint16_t code = Codes[data[0] % std::size(Codes)];
    // Up to 125 registers (the Modbus maximum) or 255 bits.
    const std::uint16_t count = ModbusFrame::IsBitReadFunction(code) ? data[1] : data[1] % 126;
    Line line;
    line.data = data + 2;
    line.size = size - 2;

    const std::size_t words = ModbusFrame::IsBitReadFunction(code)
                                  ? ModbusFrame::BitReadByteCount(count)
                                  : (ModbusFrame::IsWriteFunction(code) ? 1 : count);
    std::vector<std::uint16_t> buffer(words + GuardWords, Guard);
    if (ModbusFrame::IsWriteFunction(code))
        buffer[0] = 0x1234;

    ModbusRTUPort port(std::make_unique<FuzzedSerialPort>(line));
    if (port.Open(QStringLiteral("fuzz"), 7, 3, 2, 1, 300) != ModbusRTUPort::Opened)
        std::abort();
    const int result = port.Request(1, code, 0x0100, count, buffer.data());
    port.Close();

    if (line.reads > ModbusRTUPort::Attempts || line.writes != line.reads)
        std::abort();
    for (std::size_t i = words; i < buffer.size(); ++i)
        if (buffer[i] != Guard)
            std::abort();
    if (!ModbusFrame::IsSupportedFunction(code)) {
        if (result != 1 || line.writes != 0)
            std::abort();
        return 0;
    }
    if (result != 0) {
        if (line.reads != ModbusRTUPort::Attempts)
            std::abort();
        return 0;
    }
    // The answer taken is the tail of the last delivery, and it is intact.
    const std::vector<std::uint8_t>& last = line.delivered.back();
    const std::size_t expected = ModbusFrame::ExpectedResponseLength(code, count);
    if (last.size() < expected ||
        !ModbusCrc::FrameIsIntact(&last[last.size() - expected], expected))
        std::abort();
    const std::uint8_t* answer = &last[last.size() - expected];
    if (ModbusFrame::IsBitReadFunction(code)) {
        for (std::size_t i = 0; i < words; ++i)
            if (buffer[i] != answer[3 + i])
                std::abort();
    } else if (!ModbusFrame::IsWriteFunction(code)) {
        for (std::size_t i = 0; i < words; ++i)
            if (buffer[i] != std::uint16_t((answer[3 + 2 * i] << 8) | answer[4 + 2 * i]))
                std::abort();
    }
    return 0;
}
