#pragma once

#include "interface/RegisterIdentification.h"

#include <QtGlobal>
#include <limits>

// The registers watched periodically and the interval between two refreshes.
class MonitoringScreen {
public:
    // A refresh interval no file gave: as long as the type allows, i.e. practically never.
    static constexpr qint32 NoRefreshInterval = std::numeric_limits<qint32>::max();

    MonitoringScreen() = default;
    MonitoringScreen(qint32 refreshInterval, RegisterIdentifications registers)
        : refreshInterval(refreshInterval), registers(std::move(registers)) {}

    [[nodiscard]] qint32 GetRefreshInterval() const { return refreshInterval; }
    [[nodiscard]] const RegisterIdentifications& GetRegisters() const { return registers; }

private:
    qint32 refreshInterval = NoRefreshInterval;
    RegisterIdentifications registers;
};
