#include "LinkTrace.h"

#include <utility>

namespace LinkTrace {

namespace {
Sink sink;
}

void SetSink(Sink newSink) {
    sink = std::move(newSink);
}

bool IsActive() {
    return static_cast<bool>(sink);
}

void Report(Direction direction, const uint8_t* bytes, size_t length) {
    if (sink && length > 0)
        sink(direction, bytes, length);
}

} // namespace LinkTrace
