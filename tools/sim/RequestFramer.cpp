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

size_t RequestFramer::IntactFrameAt(size_t offset) const {
    const size_t available = buffer_.size() - offset;
    if (available < MinimumFrame)
        return 0;
    const uint8_t* frame = buffer_.data() + offset;
    const uint8_t code = frame[1];
    size_t length = 0;
    if (IsEightByteRequest(code))
        length = 8;
    else if ((code == 15 || code == 16) && available >= 7)
        length = 9 + frame[6];
    else
        length = available; // unknown layout: the whole rest, if it is one frame
    if (length > available)
        return 0;
    return ModbusCrc::FrameIsIntact(frame, length) ? length : 0;
}

std::optional<std::vector<uint8_t>> RequestFramer::TakeFrame() {
    for (size_t offset = 0; offset + MinimumFrame <= buffer_.size(); ++offset) {
        const size_t length = IntactFrameAt(offset);
        if (length == 0)
            continue;
        std::vector<uint8_t> frame(buffer_.begin() + static_cast<long>(offset),
                                   buffer_.begin() + static_cast<long>(offset + length));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(offset + length));
        return frame;
    }
    return std::nullopt;
}
