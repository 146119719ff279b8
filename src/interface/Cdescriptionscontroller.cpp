/*
 * Keeps the catalogue as two process-wide indexes: device descriptions keyed by device identifier,
 * and interface descriptions keyed by the full device identification they were written for.
 * BuildCatalogue and PairDescriptions fill both together, adding one entry to each for every
 * device and interface pair whose four identification numbers are equal. SelectDevice matches an
 * identifier and compares firmware and hardware versions under VersionMask. SelectInterface then
 * finds the interface for the chosen device by exact identification. Every fill begins by clearing
 * both indexes.
 */
#include "interface/Cdescriptionscontroller.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/ProcessState.h"
#include "interface/Cinterfacedescriptioncontroller.h"

#include <map>

namespace Cdescriptionscontroller {

namespace {
// Both are multimaps: std::multimap keeps entries with equal keys in insertion order, which
// decides the winner among equal versions.
std::multimap<quint16, Device> deviceIndex;
std::multimap<DeviceIdentification, InterfaceStructure> interfaceIndex;

// Exact equality of all four numbers, used both for pairing and for choosing an interface.
bool SameDescription(const DeviceIdentification& a, const DeviceIdentification& b) {
    return a.GetDeviceIdentifier() == b.GetDeviceIdentifier() && a.GetVersion() == b.GetVersion() &&
           a.GetFirmwareVersion() == b.GetFirmwareVersion() &&
           a.GetHardwareVersion() == b.GetHardwareVersion();
}

// Bits outside the mask are ignored, e.g. 0x12 and 0x03 agree because both give 0x02 under 0x6E.
bool AgreeUnderMask(qint64 a, qint64 b) {
    return (a & VersionMask) == (b & VersionMask);
}
} // namespace

void BuildCatalogue() {
    ResetForTests();
    // Pairing happens only after both loaders returned, so an error of either leaves both
    // indexes empty.
    const std::vector<Device> devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions();
    const std::vector<InterfaceStructure> interfaces =
        Cinterfacedescriptioncontroller::LoadInterfaceDescriptions();
    PairDescriptions(devices, interfaces);
}

void PairDescriptions(const std::vector<Device>& devices,
                      const std::vector<InterfaceStructure>& interfaces) {
    ResetForTests();
    // Each matching pair adds an entry to both indexes, so a device description with two interface
    // partners is stored, and listed by ListDevices, twice.
    for (const Device& device : devices) {
        const DeviceIdentification& identification = device.GetIdentification();
        for (const InterfaceStructure& interface : interfaces) {
            if (!Pairs(device, interface))
                continue;
            deviceIndex.emplace(identification.GetDeviceIdentifier(), device);
            interfaceIndex.emplace(identification, interface);
        }
    }
}

bool Pairs(const Device& device, const InterfaceStructure& interface) {
    return SameDescription(device.GetIdentification(),
                           interface.GetIdentification().GetDeviceIdentification());
}

std::vector<Device> ListDevices() {
    std::vector<Device> devices;
    devices.reserve(deviceIndex.size());
    for (const auto& entry : deviceIndex)
        devices.push_back(entry.second);
    return devices;
}

Device SelectDevice(qint64 identifier, qint64 firmwareVersion, qint64 hardwareVersion) {
    const Device* best = nullptr;
    quint16 bestVersion = 0;
    // Iteration visits equal keys in insertion order, which is device order, then interface order.
    for (const auto& [key, device] : deviceIndex) {
        if (key != identifier)
            continue;
        const DeviceIdentification& candidate = device.GetIdentification();
        if (!AgreeUnderMask(candidate.GetFirmwareVersion(), firmwareVersion) ||
            !AgreeUnderMask(candidate.GetHardwareVersion(), hardwareVersion))
            continue;
        // With >=, a later candidate of equal version replaces an earlier one, e.g. versions 3, 5,
        // 5 select the second 5. A version 0 candidate is still taken, since bestVersion starts at
        // 0.
        if (candidate.GetVersion() >= bestVersion) {
            best = &device;
            bestVersion = candidate.GetVersion();
        }
    }
    // When nothing matches, a default-constructed Device is returned.
    return best ? *best : Device();
}

InterfaceStructure SelectInterface(const Device& device) {
    const DeviceIdentification& wanted = device.GetIdentification();
    // The first candidate wins over "nothing" whatever its revision: a paired description with
    // a negative revision must not leave the device without screens.
    const InterfaceStructure* best = nullptr;
    qint32 bestVersion = 0;
    for (const auto& [key, interface] : interfaceIndex) {
        // The cheap identifier test skips other models before the full four-number comparison.
        if (key.GetDeviceIdentifier() != wanted.GetDeviceIdentifier())
            continue;
        if (!SameDescription(interface.GetIdentification().GetDeviceIdentification(), wanted))
            continue;
        const qint32 version = interface.GetIdentification().GetVersion();
        if (!best || version >= bestVersion) {
            best = &interface;
            bestVersion = version;
        }
    }
    return best ? *best : InterfaceStructure();
}

// Clears both indexes together, so they never hold entries from different fills.
void ResetForTests() {
    deviceIndex.clear();
    interfaceIndex.clear();
}

} // namespace Cdescriptionscontroller

namespace {
// The call runs during static initialization; the bool exists only so that it runs.
const bool resetInstalled = ProcessState::AddResetForTests(&Cdescriptionscontroller::ResetForTests);
} // namespace
