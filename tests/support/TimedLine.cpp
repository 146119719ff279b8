/*
 * Simulates a serial line on a microsecond clock kept in TimedLine::nowUs. Write moves the clock
 * on by the request's transmission time and schedules echoed and answered bytes into arrivals.
 * Read moves the clock to each arrival or to its timeout instead of sleeping, and Now reports that
 * clock, so the link's waits pass in simulated time. Unbidden bytes are scheduled once, at
 * construction.
 */
#include "TimedLine.h"

#include <algorithm>

std::function<std::optional<Bytes>(const Bytes&)>
HoldingRegisters(uint8_t slave, const std::vector<uint16_t>& values) {
    return [slave, values](const Bytes& request) -> std::optional<Bytes> {
        // Only an 8-byte function 3 request to this slave is answered, and its CRC bytes are not
        // looked at.
        if (request.size() != 8 || request[0] != slave || request[1] != 3)
            return std::nullopt;
        const size_t first = (request[2] << 8) | request[3];
        const size_t count = (request[4] << 8) | request[5];
        if (first + count > values.size())
            return std::nullopt;
        Bytes answer{slave, 3, static_cast<uint8_t>(2 * count)};
        for (size_t i = first; i < first + count; ++i) {
            answer.push_back(static_cast<uint8_t>(values[i] >> 8));
            answer.push_back(static_cast<uint8_t>(values[i] & 0xFF));
        }
        return WithCrc(answer);
    };
}

TimedSerialPort::TimedSerialPort(std::shared_ptr<TimedLine> line) : line_(std::move(line)) {
    for (const auto& [atMs, bytes] : line_->unbidden)
        Schedule(atMs * 1000, bytes);
}

bool TimedSerialPort::Open(const QString&) {
    if (line_->isOpen)
        return false;
    line_->isOpen = true;
    return true;
}

bool TimedSerialPort::ApplySettings(const SerialLineSettings& settings) {
    line_->baudRate = settings.baudRate;
    return true;
}

void TimedSerialPort::SetReadTimeouts(const SerialReadTimeouts& timeouts) {
    line_->timeouts = timeouts;
}

// Drops what has arrived; what is still on its way arrives after the purge, as on a real line.
void TimedSerialPort::Purge() {
    auto& arrivals = line_->arrivals;
    arrivals.erase(arrivals.begin(), arrivals.upper_bound(line_->nowUs));
}

int64_t TimedSerialPort::ByteTimeUs() const {
    // Eleven bit times per byte: at 115200 baud that is 95 µs. The max keeps a zero rate from
    // dividing by zero.
    return 11'000'000 / std::max<uint32_t>(line_->baudRate, 1);
}

void TimedSerialPort::Schedule(int64_t atUs, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        line_->arrivals.emplace(atUs + static_cast<int64_t>(i) * ByteTimeUs(), bytes[i]);
}

bool TimedSerialPort::Write(const uint8_t* data, size_t length) {
    const Bytes request(data, data + length);
    const int64_t startUs = line_->nowUs;
    // The clock passes the whole request first: 8 bytes at 95 µs move nowUs on by 760 µs, and
    // writtenAtUs records that end time.
    line_->nowUs += static_cast<int64_t>(length) * ByteTimeUs();
    line_->written.push_back(request);
    line_->writtenAtUs.push_back(line_->nowUs);
    if (line_->echoes)
        Schedule(startUs + ByteTimeUs(), request);
    if (line_->device)
        if (auto answer = line_->device(request)) {
            int64_t start = line_->nowUs;
            // A busy device starts its turnaround only once its last answer has gone out, so the
            // answers to two quick requests queue one after the other.
            if (line_->oneAtATime)
                start = std::max(start, line_->deviceFreeUs);
            const int64_t at = start + int64_t{line_->turnaroundMs} * 1000;
            Schedule(at, *answer);
            line_->deviceFreeUs = at + static_cast<int64_t>(answer->size()) * ByteTimeUs();
        }
    return true;
}

// As a serial driver reads: the whole read may take the constant plus the per-byte time of
// every byte asked for; once bytes came, a gap longer than the inter-byte time ends it.
size_t TimedSerialPort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    const SerialReadTimeouts& timeouts = line_->timeouts;
    const int64_t deadline =
        line_->nowUs +
        (int64_t{timeouts.perByteMs} * static_cast<int64_t>(maximum) + timeouts.constantMs) * 1000;
    size_t received = 0;
    int64_t lastByteUs = 0;
    auto& arrivals = line_->arrivals;
    while (received < maximum) {
        int64_t limit = deadline;
        if (received > 0 && timeouts.interByteMs > 0)
            limit = std::min(limit, lastByteUs + int64_t{timeouts.interByteMs} * 1000);
        if (arrivals.empty() || arrivals.begin()->first > limit) {
            // On a timeout the clock still moves on to the limit, so a silent device costs the
            // link the full wait in simulated time.
            line_->nowUs = std::max(line_->nowUs, limit);
            break;
        }
        line_->nowUs = std::max(line_->nowUs, arrivals.begin()->first);
        lastByteUs = line_->nowUs;
        buffer[received++] = arrivals.begin()->second;
        arrivals.erase(arrivals.begin());
        if (complete && complete(buffer, received))
            break;
    }
    return received;
}

bool TimedSerialPort::Close() {
    line_->isOpen = false;
    return true;
}

std::chrono::steady_clock::time_point TimedSerialPort::Now() const {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(line_->nowUs));
}
