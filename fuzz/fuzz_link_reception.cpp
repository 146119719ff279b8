// The link's reception of arbitrary bytes from the line. The input chooses the request (its
// first three bytes: function code, count, and whether the line is said to echo) and then
// holds, per frame sent, one length byte and that many bytes that the line delivers in answer,
// cut where a zero byte of the input follows a chunk's length (a pause on the line). Whatever
// arrives, a request succeeds only on an intact answer to that request (slave, function and
// byte count of a read; function and register of a write), never on the echo of the request.
// On a line said to echo, a copy of a write request is its echo, so the write needs the
// device's answer after it; an answer that is no copy of the request cannot be the echo and
// counts without one (the device answered with the value it took). A read on a line said to
// echo needs the echo; on a line said not to, it must not have come. It fills exactly the words
// it was asked for, from such an answer, and nothing on failure.
#include "FuzzSupport.h"
#include "communication/Modbus.h"
#include "communication/ModbusCrc.h"
#include "communication/ModbusFrame.h"

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Line {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int writes = 0;
    std::vector<Bytes> sent;
    std::vector<Bytes> delivered; // per frame sent, everything handed to the link
    std::deque<Bytes> pending;    // what is still to come for the last frame, in chunks

    std::uint8_t Next() {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
};

// Hands the answer to the last frame over one byte at a time, asking the link after each
// whether it is complete; a read ends at the end of a chunk, as at a pause on the line.
class FuzzedSerialPort : public SerialPort {
public:
    explicit FuzzedSerialPort(Line& line) : line_(line) {}
    bool Open(const QString&) override { return open_ = true; }
    bool IsOpen() const override { return open_; }
    bool ReadSettings() override { return true; }
    bool ApplySettings(const SerialLineSettings&) override { return true; }
    void SetReadTimeouts(const SerialReadTimeouts&) override {}
    bool SetRts(bool) override { return false; }
    void Purge() override { line_.pending.clear(); }
    bool Write(const uint8_t* frame, size_t length) override {
        if (length != ModbusFrame::RequestLength)
            std::abort();
        ++line_.writes;
        line_.sent.emplace_back(frame, frame + length);
        line_.delivered.emplace_back();
        // Chunks: a length byte each; a zero length ends the answer.
        for (int chunk = 0; chunk < 4; ++chunk) {
            const std::size_t length = std::min<std::size_t>(line_.Next(), line_.size);
            if (length == 0)
                break;
            line_.pending.emplace_back(line_.data, line_.data + length);
            line_.data += length;
            line_.size -= length;
        }
        return true;
    }
    void Drain() override {}
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override {
        if (line_.pending.empty())
            return 0;
        Bytes& chunk = line_.pending.front();
        std::size_t received = 0;
        bool done = false;
        while (received < chunk.size() && received < maximum && !done) {
            buffer[received] = chunk[received];
            ++received;
            done = complete && complete(buffer, received);
        }
        if (!line_.delivered.empty())
            line_.delivered.back().insert(line_.delivered.back().end(), buffer, buffer + received);
        chunk.erase(chunk.begin(), chunk.begin() + long(received));
        if (chunk.empty())
            line_.pending.pop_front();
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
constexpr std::uint16_t Register = 0x0100;

bool Answers(const std::uint8_t* at, std::uint16_t code, std::size_t expected, bool write) {
    if (!ModbusCrc::FrameIsIntact(at, expected))
        return false;
    if (write)
        return at[1] == code && at[2] == (Register >> 8) && at[3] == (Register & 0xFF);
    return at[0] == 1 && at[1] == code && at[2] == expected - 5;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::uint16_t code = Codes[data[0] % std::size(Codes)];
    // Up to 125 registers (the Modbus maximum) or 255 bits.
    const std::uint16_t count = ModbusFrame::IsBitReadFunction(code) ? data[1] : data[1] % 126;
    const auto mode = static_cast<ModbusRTUPort::EchoMode>(data[2] % 3);
    Line line;
    line.data = data + 3;
    line.size = size - 3;

    const bool write = ModbusFrame::IsWriteFunction(code);
    const std::size_t words = ModbusFrame::IsBitReadFunction(code)
                                  ? ModbusFrame::BitReadByteCount(count)
                                  : (write ? 1 : count);
    std::vector<std::uint16_t> buffer(words + GuardWords, Guard);
    if (write)
        buffer[0] = 0x1234;

    ModbusRTUPort::ForgetLearntLines();
    ModbusRTUPort port(std::make_unique<FuzzedSerialPort>(line));
    port.SetEchoMode(mode);
    if (port.Open(QStringLiteral("fuzz"), 7, 3, 2, 1, 300) != ModbusRTUPort::OpenOutcome::Opened)
        std::abort();
    const bool done =
        port.Request(1, code, Register, count, buffer.data()) == ModbusRTUPort::Outcome::Done;
    const bool echoes = port.LineEchoes().value_or(false);
    (void)port.Close(); // the fuzzed line closes without fault; only the reception is judged

    for (std::size_t i = words; i < buffer.size(); ++i)
        if (buffer[i] != Guard)
            std::abort();
    if (!ModbusFrame::IsSupportedFunction(code)) {
        if (done || line.writes != 0)
            std::abort();
        return 0;
    }
    // A write on a line of unknown echo may first read once to find out.
    const int probes = write && mode == ModbusRTUPort::EchoMode::Auto ? 1 : 0;
    if (line.writes < 1 || line.writes > ModbusRTUPort::Attempts + probes)
        std::abort();
    if (!done) {
        if (!write)
            for (std::size_t i = 0; i < words; ++i)
                if (buffer[i] != Guard)
                    std::abort();
        return 0;
    }
    // The answer is an intact answer to this request in what the last frame brought back; on a
    // line that echoes, a write's answer comes after a copy of the request.
    const Bytes& request = line.sent.back();
    const Bytes& got = line.delivered.back();
    const std::size_t expected = ModbusFrame::ExpectedResponseLength(code, count);
    std::size_t from = 0;
    bool echoed = false;
    for (std::size_t at = 0; at + request.size() <= got.size() && !echoed; ++at)
        if (std::memcmp(&got[at], request.data(), request.size()) == 0) {
            echoed = true;
            from = at + request.size();
        }
    if (!write && mode == ModbusRTUPort::EchoMode::On && !echoed)
        std::abort(); // a line said to echo that did not
    if (!write && mode == ModbusRTUPort::EchoMode::Off && echoed)
        std::abort(); // a line said not to echo that did
    if (!(write && echoes))
        from = 0;
    bool found = false;
    for (std::size_t at = from; at + expected <= got.size() && !found; ++at) {
        if (!Answers(&got[at], code, expected, write))
            continue;
        // Without an echo first, a write's answer must be no copy of the request.
        if (write && echoes && !echoed && std::memcmp(&got[at], request.data(), expected) == 0)
            continue;
        if (!write &&
            std::memcmp(&got[at], request.data(), std::min(expected, request.size())) == 0 &&
            expected == request.size())
            std::abort(); // a read's echo taken for its answer
        bool same = true;
        if (ModbusFrame::IsBitReadFunction(code)) {
            for (std::size_t i = 0; i < words; ++i)
                same = same && buffer[i] == got[at + 3 + i];
        } else if (!write) {
            for (std::size_t i = 0; i < words; ++i)
                same = same &&
                       buffer[i] == std::uint16_t((got[at + 3 + 2 * i] << 8) | got[at + 4 + 2 * i]);
        }
        found = same;
    }
    if (!found)
        std::abort();
    return 0;
}
