#include "LinkTrace.h"

#include <QByteArray>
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

QString Text(Direction direction, const uint8_t* bytes, size_t length) {
    const char* what = direction == Direction::Sent   ? "sent "
                       : direction == Direction::Echo ? "echo "
                                                      : "recv ";
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)).toHex(' ').toUpper();
    return QLatin1String(what) + QString::fromLatin1(hex);
}

} // namespace LinkTrace
