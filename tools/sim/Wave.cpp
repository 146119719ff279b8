/*
 * Parses the --wave option into a Wave and computes the raw register word a Wave has at a given
 * age. Parse splits the text at '=' and ':', checks each field and writes the first problem into
 * error; ValueAt takes the phase within the period and shapes it as a sine, ramp or step.
 */
#include "Wave.h"

#include <QStringList>
#include <cmath>

namespace {

// Base 0 accepts decimal, 0x hex and leading-zero octal; the range covers both signed and unsigned
// readings of a register word.
std::optional<int> Raw(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    if (!ok || value < -32768 || value > 65535)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Wave> Wave::Parse(const QString& text, QString* error) {
    const QStringList sides = text.split(QLatin1Char('='));
    const QStringList parts = sides.size() == 2 ? sides[1].split(QLatin1Char(':')) : QStringList();
    if (parts.size() != 4) {
        *error =
            QStringLiteral("--wave takes ADDR=KIND:PERIOD_S:LOW:HIGH, such as 32=sine:10:0:1000");
        return std::nullopt;
    }
    Wave wave;
    bool ok = false;
    const int address = sides[0].toInt(&ok, 0);
    if (!ok || address < 0 || address > 65535) {
        *error = QStringLiteral("--wave: \"%1\" is no register address").arg(sides[0]);
        return std::nullopt;
    }
    wave.address = static_cast<uint16_t>(address);
    const QString kind = parts[0].toLower();
    if (kind == QLatin1String("sine"))
        wave.kind = Kind::Sine;
    else if (kind == QLatin1String("ramp"))
        wave.kind = Kind::Ramp;
    else if (kind == QLatin1String("step"))
        wave.kind = Kind::Step;
    else {
        *error = QStringLiteral("--wave: the kind is sine, ramp or step, not \"%1\"").arg(parts[0]);
        return std::nullopt;
    }
    wave.periodSeconds = parts[1].toDouble(&ok);
    // !(x > 0) also rejects NaN and isfinite rejects infinity, so ValueAt always divides by a
    // positive finite period.
    if (!ok || !(wave.periodSeconds > 0) || !std::isfinite(wave.periodSeconds)) {
        *error = QStringLiteral("--wave: the period is seconds, more than 0");
        return std::nullopt;
    }
    const auto low = Raw(parts[2]);
    const auto high = Raw(parts[3]);
    if (!low || !high) {
        *error = QStringLiteral("--wave: LOW and HIGH are register values, -32768 to 65535");
        return std::nullopt;
    }
    wave.low = *low;
    wave.high = *high;
    return wave;
}

uint16_t Wave::ValueAt(double seconds) const {
    // Phase is the fraction of the current period: with a 10 s period, 2.5 s gives 0.25, where a
    // sine from 0 to 1000 gives 1000, a ramp 250 and a step 0.
    const double phase = std::fmod(seconds / periodSeconds, 1.0);
    double value = low;
    switch (kind) {
    case Kind::Sine:
        value = low + (high - low) * (0.5 + 0.5 * std::sin(2 * M_PI * phase));
        break;
    case Kind::Ramp:
        value = low + (high - low) * phase;
        break;
    case Kind::Step:
        value = phase < 0.5 ? low : high;
        break;
    }
    // Rounds, then converts through int so that a negative value wraps to its two's-complement
    // word: -5 becomes 65531.
    return static_cast<uint16_t>(static_cast<int>(std::lround(value)));
}
