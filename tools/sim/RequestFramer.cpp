#include "RequestFramer.h"

#include "communication/ModbusCrc.h"

namespace {

constexpr size_t MinimumFrame = 4;
constexpr size_t LongestFrame = 256;

bool IsEightByteRequest(uint8_t code) {
    return (code >= 1 && code <= 6) || code == 70 || code == 71;
}

} // namespace

void RequestFramer::Append(const uint8_t* data, size_t length) {
    buffer_.insert(buffer_.end(), data, data + length);
    // Noise without any frame in it: keep only what could still begin one.
    if (buffer_.size() > 2 * LongestFrame)
        buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<long>(LongestFrame));
}

// A request of a known code is judged only once all of it is there: a prefix of it, arriving a
// byte at a time, can look like a short frame of an unknown code with an intact CRC (01 03 00 02
// 00 01 holds "03 00 02" and its CRC), and taking that would swallow the request.
RequestFramer::Candidate RequestFramer::CandidateAt(size_t offset) const {
    const size_t available = buffer_.size() - offset;
    if (available < MinimumFrame)
        return {Candidate::Incomplete, 0};
    const uint8_t* frame = buffer_.data() + offset;
    const uint8_t code = frame[1];
    size_t length = 0;
    if (IsEightByteRequest(code))
        length = 8;
    else if (code == 15 || code == 16) {
        if (available < 7)
            return {Candidate::Incomplete, 0};
        // Noise that happens to carry code 15 or 16 must not make the line wait for up to 264
        // bytes: only a byte count that fits the quantity is a request still arriving.
        const size_t quantity = (size_t(frame[4]) << 8) | frame[5];
        const size_t bytes = code == 16 ? 2 * quantity : (quantity + 7) / 8;
        if (frame[6] != bytes)
            return {Candidate::NoFrame, 0};
        length = 9 + bytes;
    } else
        length = available; // unknown layout: the whole rest, if it is one frame
    if (length > available)
        return {Candidate::Incomplete, 0};
    if (ModbusCrc::FrameIsIntact(frame, length))
        return {Candidate::Intact, length};
    return {Candidate::NoFrame, 0};
}

std::optional<std::vector<uint8_t>> RequestFramer::TakeFrame() {
    for (size_t offset = 0; offset + MinimumFrame <= buffer_.size(); ++offset) {
        const Candidate candidate = CandidateAt(offset);
        // Bytes still to come decide this offset; a later one must not be taken before them.
        if (candidate.state == Candidate::Incomplete)
            return std::nullopt;
        if (candidate.state == Candidate::NoFrame)
            continue;
        const size_t length = candidate.length;
        std::vector<uint8_t> frame(buffer_.begin() + static_cast<long>(offset),
                                   buffer_.begin() + static_cast<long>(offset + length));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(offset + length));
        return frame;
    }
    return std::nullopt;
}
