#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A register that the simulator moves over time, so that a trend has something to show:
// brevlo-sim --wave ADDR=KIND:PERIOD_S:LOW:HIGH.
struct Wave {
    enum class Kind { Sine, Ramp, Step };
    uint16_t address = 0;
    Kind kind = Kind::Sine;
    double periodSeconds = 1;
    int low = 0; // raw register values, -32768 to 65535
    int high = 0;

    // "32=sine:10:0:1000"; nothing with the reason in error when the text does not fit.
    static std::optional<Wave> Parse(const QString& text, QString* error);

    // The register's raw word after seconds: a sine from the middle up to high, down to low and
    // back; a ramp from low up to high that starts again at low; a step that holds low for the
    // first half of each period and high for the second.
    [[nodiscard]] uint16_t ValueAt(double seconds) const;
};
