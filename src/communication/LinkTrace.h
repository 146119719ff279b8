#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

// Every frame the link puts on the line or takes from it, for a traffic trace. Nothing is
// traced until a sink is installed; the sink is process-wide, like the link's callers.
//
// The device password never reaches the sink: the bytes that carry it (and the CRC, from which
// a 16-bit password is found at once) are given as "**", the rest of the frame as it was. That
// covers every frame of the password codes 70 and 71, and the frames sent while a
// SecretValues object lives.
namespace LinkTrace {

enum class Direction {
    Sent,     // a request as it was written
    Echo,     // the copy of the request that a two-wire adapter sends back
    Received, // everything else that came back: answers, stale or spoilt bytes
};

// hex: the bytes as "01 03 00 00 00 01 84 0A", hidden bytes as "**".
using Sink = std::function<void(Direction direction, const QString& hex)>;

// Installs the sink (an empty function removes it).
void SetSink(Sink sink);
bool IsActive();
void Report(Direction direction, const uint8_t* bytes, size_t length);

// "sent 01 03 00 00 00 01 84 0A", "echo ...", "recv ...".
QString Text(Direction direction, const QString& hex);

// While one lives, the values of the requests sent and of their answers are the password (a
// write of the password register with an ordinary write code).
class SecretValues {
public:
    SecretValues();
    ~SecretValues();
    SecretValues(const SecretValues&) = delete;
    SecretValues& operator=(const SecretValues&) = delete;
};

} // namespace LinkTrace
