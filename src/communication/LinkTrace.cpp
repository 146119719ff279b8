#include "LinkTrace.h"

#include "ModbusCrc.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace LinkTrace {

namespace {

Sink sink;
int secretScopes = 0;

constexpr uint8_t ReadPasswordCode = 70;
constexpr uint8_t WritePasswordCode = 71;
constexpr uint8_t ExceptionFlag = 0x80;
constexpr size_t ExceptionLength = 5;
constexpr size_t WriteFrameLength = 8;
// Slave, code and register (or slave, code and byte count) stay readable.
constexpr size_t WriteHeader = 4;
constexpr size_t ReadAnswerHeader = 3;

// The request under way: what comes back until the next request is its echo and answer, or
// bytes left over from earlier requests.
struct Exchange {
    bool secret = false;
    uint8_t slave = 0;
    uint8_t code = 0;
    size_t answerBytes = 0; // the data bytes a read answer carries
};
Exchange exchange;

bool IsWrite(uint8_t code) {
    return code == 5 || code == 6 || code == 15 || code == 16 || code == WritePasswordCode;
}

void Hide(std::vector<bool>& hidden, size_t from, size_t to) {
    for (size_t at = from; at < to && at < hidden.size(); ++at)
        hidden[at] = true;
}

// A request of the exchange, or its echo: a write carries its value after the register.
void HideRequest(const uint8_t* bytes, size_t length, std::vector<bool>& hidden) {
    if (length >= 2 && IsWrite(bytes[1]))
        Hide(hidden, WriteHeader, length);
}

// What came back in a secret exchange: only the head of this request's answer (and a whole
// exception answer, which carries no value) stays readable. Anything else may hold a value,
// whole or in part, so it is hidden.
void HideSecretAnswer(const uint8_t* bytes, size_t length, std::vector<bool>& hidden) {
    Hide(hidden, 0, length);
    for (size_t at = 0; at + 2 < length; ++at) {
        if (bytes[at] != exchange.slave)
            continue;
        if (bytes[at + 1] == (exchange.code | ExceptionFlag) && at + ExceptionLength <= length &&
            ModbusCrc::FrameIsIntact(bytes + at, ExceptionLength)) {
            for (size_t i = at; i < at + ExceptionLength; ++i)
                hidden[i] = false;
            return;
        }
        if (bytes[at + 1] != exchange.code)
            continue;
        if (IsWrite(exchange.code)) {
            for (size_t i = at; i < at + WriteHeader && i < length; ++i)
                hidden[i] = false;
            return;
        }
        if (bytes[at + 2] == exchange.answerBytes) {
            for (size_t i = at; i < at + ReadAnswerHeader; ++i)
                hidden[i] = false;
            return;
        }
    }
}

// Outside a secret exchange: whole answers of the password codes that arrive late.
void HideLatePasswordAnswers(const uint8_t* bytes, size_t length, std::vector<bool>& hidden) {
    for (size_t at = 0; at + 2 < length; ++at) {
        if (bytes[at + 1] == WritePasswordCode && at + WriteFrameLength <= length &&
            ModbusCrc::FrameIsIntact(bytes + at, WriteFrameLength))
            Hide(hidden, at + WriteHeader, at + WriteFrameLength);
        const size_t readLength = ReadAnswerHeader + size_t(bytes[at + 2]) + 2;
        if (bytes[at + 1] == ReadPasswordCode && at + readLength <= length &&
            ModbusCrc::FrameIsIntact(bytes + at, readLength))
            Hide(hidden, at + ReadAnswerHeader, at + readLength);
    }
}

QString Hex(const uint8_t* bytes, size_t length, const std::vector<bool>& hidden) {
    QStringList parts;
    parts.reserve(qsizetype(length));
    for (size_t at = 0; at < length; ++at)
        parts << (hidden[at]
                      ? QStringLiteral("**")
                      : QStringLiteral("%1").arg(bytes[at], 2, 16, QLatin1Char('0')).toUpper());
    return parts.join(QLatin1Char(' '));
}

} // namespace

void SetSink(Sink newSink) {
    sink = std::move(newSink);
}

bool IsActive() {
    return static_cast<bool>(sink);
}

void Report(Direction direction, const uint8_t* bytes, size_t length) {
    if (direction == Direction::Sent && length >= 2) {
        exchange = {};
        exchange.code = bytes[1];
        exchange.slave = bytes[0];
        exchange.secret = secretScopes > 0 || exchange.code == ReadPasswordCode ||
                          exchange.code == WritePasswordCode;
        if (!IsWrite(exchange.code) && length >= 6)
            exchange.answerBytes = 2 * ((size_t(bytes[4]) << 8) | bytes[5]);
    }
    if (!sink || length == 0)
        return;
    std::vector<bool> hidden(length, false);
    if (direction == Direction::Received) {
        if (exchange.secret)
            HideSecretAnswer(bytes, length, hidden);
        else
            HideLatePasswordAnswers(bytes, length, hidden);
    } else if (exchange.secret) {
        HideRequest(bytes, length, hidden);
    }
    sink(direction, Hex(bytes, length, hidden));
}

QString Text(Direction direction, const QString& hex) {
    const char* what = direction == Direction::Sent   ? "sent "
                       : direction == Direction::Echo ? "echo "
                                                      : "recv ";
    return QLatin1String(what) + hex;
}

SecretValues::SecretValues() {
    ++secretScopes;
}

SecretValues::~SecretValues() {
    --secretScopes;
}

} // namespace LinkTrace
