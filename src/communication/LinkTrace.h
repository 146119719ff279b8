#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

// Every frame the link puts on the line or takes from it, for a traffic trace. Nothing is
// traced until a sink is installed; the sink is process-wide, like the link's callers.
namespace LinkTrace {

enum class Direction {
    Sent,     // a request as it was written
    Echo,     // the copy of the request that a two-wire adapter sends back
    Received, // everything else that came back: answers, stale or spoilt bytes
};

using Sink = std::function<void(Direction direction, const uint8_t* bytes, size_t length)>;

// Installs the sink (an empty function removes it).
void SetSink(Sink sink);
bool IsActive();
void Report(Direction direction, const uint8_t* bytes, size_t length);

// "sent 01 03 00 00 00 01 84 0A", "echo ...", "recv ...".
QString Text(Direction direction, const uint8_t* bytes, size_t length);

} // namespace LinkTrace
