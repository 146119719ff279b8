#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Cuts the byte stream a slave receives into request frames. The requests of codes 1 to 6, 70
// and 71 are 8 bytes; codes 15 and 16 carry a byte count. Bytes in front of an intact frame
// (noise, the rest of a spoilt frame) are dropped, so the stream resynchronises without relying
// on the silent gaps between frames, which a loaded machine does not keep.
class RequestFramer {
public:
    void Append(const uint8_t* data, size_t length);
    std::optional<std::vector<uint8_t>> TakeFrame();
    [[nodiscard]] bool IsEmpty() const { return buffer_.empty(); }
    void Clear() { buffer_.clear(); }

private:
    struct Candidate {
        enum State { Incomplete, NoFrame, Intact } state;
        size_t length; // of an intact frame
    };
    // What the bytes from offset on are: a whole frame, none, or not yet known.
    [[nodiscard]] Candidate CandidateAt(size_t offset) const;

    std::vector<uint8_t> buffer_;
};
