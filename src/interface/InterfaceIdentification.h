#pragma once

#include "description/DeviceIdentification.h"

#include <QtGlobal>

// Which device description an interface description is written for, and its own revision.
class InterfaceIdentification {
public:
    InterfaceIdentification() = default;
    InterfaceIdentification(qint32 version, DeviceIdentification device)
        : version(version), device(device) {}

    [[nodiscard]] qint32 GetVersion() const { return version; }
    [[nodiscard]] const DeviceIdentification& GetDeviceIdentification() const { return device; }

private:
    qint32 version = 0;
    DeviceIdentification device;
};
