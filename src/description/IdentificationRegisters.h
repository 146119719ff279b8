/*
 * Holds three UniqueIdentifier texts that name the registers holding the device identifier,
 * hardware version and firmware version. It names those registers and does not hold the values
 * themselves. The default leaves all three texts empty.
 */
#pragma once

#include <QString>

// UniqueIdentifiers of the registers that hold the identification values.
class IdentificationRegisters {
public:
    IdentificationRegisters() = default;
    // The arguments come in identifier, hardware, firmware order.
    IdentificationRegisters(QString deviceIdentifier, QString hardwareVersion,
                            QString firmwareVersion)
        : deviceIdentifier(std::move(deviceIdentifier)),
          hardwareVersion(std::move(hardwareVersion)), firmwareVersion(std::move(firmwareVersion)) {
    }

    [[nodiscard]] const QString& GetDeviceIdentifier() const { return deviceIdentifier; }
    [[nodiscard]] const QString& GetHardwareVersion() const { return hardwareVersion; }
    [[nodiscard]] const QString& GetFirmwareVersion() const { return firmwareVersion; }

private:
    QString deviceIdentifier;
    QString hardwareVersion;
    QString firmwareVersion;
};
