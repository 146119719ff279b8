#pragma once

#include <cstdint>

// The key by which a connected device is matched against the catalogue. Ordered by
// DeviceIdentifier alone, so all descriptions of one model are equivalent keys.
class DeviceIdentification {
public:
    DeviceIdentification() = default;
    DeviceIdentification(std::uint16_t deviceIdentifier, std::uint16_t version,
                         std::uint16_t hardwareVersion, std::uint16_t firmwareVersion)
        : deviceIdentifier(deviceIdentifier), version(version), hardwareVersion(hardwareVersion),
          firmwareVersion(firmwareVersion) {}

    [[nodiscard]] std::uint16_t GetDeviceIdentifier() const { return deviceIdentifier; }
    [[nodiscard]] std::uint16_t GetVersion() const { return version; }
    [[nodiscard]] std::uint16_t GetHardwareVersion() const { return hardwareVersion; }
    [[nodiscard]] std::uint16_t GetFirmwareVersion() const { return firmwareVersion; }

    bool operator<(const DeviceIdentification& other) const {
        return deviceIdentifier < other.deviceIdentifier;
    }

private:
    std::uint16_t deviceIdentifier = 0;
    std::uint16_t version = 0;
    std::uint16_t hardwareVersion = 0;
    std::uint16_t firmwareVersion = 0;
};
