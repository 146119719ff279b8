#pragma once

#include <cstdint>
#include <vector>

// What the device puts on the line for one request: the echo of a two-wire adapter (sent as
// the request ends) and the answer (sent after delayMs). Either may be empty.
struct SimulatorAnswer {
    std::vector<uint8_t> echo;
    std::vector<uint8_t> reply;
    int delayMs = 0;
};

// Whatever answers the request frames that the simulator's line carries: one device, or
// several on one bus.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    // One intact request frame, as cut from the line.
    virtual SimulatorAnswer Handle(const std::vector<uint8_t>& frame) = 0;
};
