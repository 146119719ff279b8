/*
 * Turns a device description into the state of a SimulatedDevice. Load first fixes which register
 * addresses exist: the description's physical registers, the password register and the unlock
 * register. It then fills values in a fixed order: default password, values file, overrides, then
 * identification, so each later step overwrites earlier ones at the same address. Dynamic
 * registers are handled last, so each swing starts from whatever value that order left behind. The
 * helpers in the anonymous namespace look registers up by name and return their physical address,
 * or nothing.
 */
#include "DeviceModel.h"

#include "description/Expression.h"
#include "description/PhysicalInformation.h"
#include "foundation/IniFile.h"

#include <QFileInfo>
#include <cmath>
#include <set>

namespace {

// Null when the register's information is not a PhysicalInformation, because a pointer
// dynamic_cast yields null on a mismatch; every caller skips such registers.
const PhysicalInformation* Physical(const RegisterPtr& reg) {
    return dynamic_cast<const PhysicalInformation*>(reg->GetInformation());
}

// Empty when the named register has no physical information, so callers leave that address
// untouched instead of writing somewhere arbitrary.
std::optional<uint16_t> AddressOf(const Device& description, const QString& name) {
    if (const PhysicalInformation* physical = Physical(description.FindRegister(name)))
        return physical->GetAddress();
    return std::nullopt;
}

// A register is dynamic only when its access constraint holds an Expression whose text is TRUE,
// ignoring case and surrounding spaces; any other expression, or none, keeps it static.
bool IsDynamic(const RegisterPtr& reg) {
    const auto* expression =
        dynamic_cast<const Expression*>(reg->GetConstraints().GetAccess().GetDynamic().get());
    return expression && expression->GetText().trimmed().compare("TRUE", Qt::CaseInsensitive) == 0;
}

void SetIdentification(SimulatedDevice& device, const Device& description) {
    const IdentificationRegisters& names = description.GetRegisters().GetIdentification();
    const DeviceIdentification& identification = description.GetIdentification();
    // Each of the three writes is skipped on its own when its register has no physical address.
    if (const auto address = AddressOf(description, names.GetDeviceIdentifier()))
        device.SetRegister(*address, identification.GetDeviceIdentifier());
    // Crossed, as the search compares them.
    if (const auto address = AddressOf(description, names.GetHardwareVersion()))
        device.SetRegister(*address, identification.GetFirmwareVersion());
    if (const auto address = AddressOf(description, names.GetFirmwareVersion()))
        device.SetRegister(*address, identification.GetHardwareVersion());
}

// Fails, filling error, when the path is not a regular file or the file's DEVICE ID differs from
// the description's identifier. A file without an ID reads as -1. Keys under REGISTERS that name
// no physical register are ignored.
bool ApplyValues(SimulatedDevice& device, const Device& description, const QString& path,
                 QString* error) {
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("no values file %1").arg(path);
        return false;
    }
    const IniFile file(path);
    const int identifier = file.ReadInteger("DEVICE", "ID", -1);
    if (identifier != description.GetIdentification().GetDeviceIdentifier()) {
        *error = QStringLiteral("%1 was saved for device %2, not for %3")
                     .arg(path, QString::number(identifier),
                          QString::number(description.GetIdentification().GetDeviceIdentifier()));
        return false;
    }
    for (const QString& name : file.SectionKeys("REGISTERS")) {
        const auto address = AddressOf(description, name);
        if (!address)
            continue;
        const int value = file.ReadInteger("REGISTERS", name, 0);
        // The cast keeps the low 16 bits, so -1 is stored as 65535 and 65537 as 1.
        device.SetRegister(*address, static_cast<uint16_t>(value));
    }
    return true;
}

} // namespace

namespace DeviceModel {

// A raised cosine: the offset is 0 at 0 s, reaches the full amplitude at 10 s and returns to 0 at
// 20 s. For example, base 1000 gives amplitude 20; at 5 s the offset is 20*(1-cos(pi/2))/2 = 10,
// so the value is 1010. Below base 25 the offset never rounds up to 1, so such registers do not
// move.
uint16_t SwingingValue(uint16_t base, double seconds) {
    constexpr double pi = 3.14159265358979323846;
    constexpr double periodSeconds = 20.0;
    const double amplitude = base / 50.0;
    const double offset = amplitude * (1.0 - std::cos(2.0 * pi * seconds / periodSeconds)) / 2.0;
    return static_cast<uint16_t>(base + static_cast<int>(std::lround(offset)));
}

bool Load(SimulatedDevice& device, const Device& description, const QString& valuesFile,
          const std::map<uint16_t, uint16_t>& overrides, QString* error) {
    // The password register always exists, even with no physical register there, so the password
    // codes can reach it.
    std::set<uint16_t> addresses = {SimulatedDevice::PasswordAddress};
    for (const RegisterPtr& reg : description.GetRegisters().GetRegisters())
        if (const PhysicalInformation* physical = Physical(reg))
            addresses.insert(physical->GetAddress());
    const ProtectionRegisters& protection = description.GetRegisters().GetProtection();
    const auto unlock = AddressOf(description, protection.GetAutentication());
    if (unlock)
        addresses.insert(*unlock);
    device.SetAddresses(addresses);
    // Also relocks the device, since SetUnlockAddress clears the unlocked state.
    device.SetUnlockAddress(unlock);
    device.SetAddressRegister(
        AddressOf(description, description.GetRegisters().GetCommunication().GetAddress()));

    bool isNumber = false;
    // Only a default password that parses as a base-10 integer is stored, keeping its low 16 bits;
    // otherwise the register keeps its current value.
    const qint64 password = description.GetDefaultPassword().toLongLong(&isNumber, 10);
    if (isNumber)
        device.SetRegister(SimulatedDevice::PasswordAddress, static_cast<uint16_t>(password));

    // A values file that cannot be used stops Load before overrides, identification and moving
    // registers are applied.
    if (!valuesFile.isEmpty() && !ApplyValues(device, description, valuesFile, error))
        return false;
    for (const auto& [address, value] : overrides)
        device.SetRegister(address, value);
    // The description's identification wins over a values file: the search must find it.
    SetIdentification(device, description);

    for (const RegisterPtr& reg : description.GetRegisters().GetRegisters()) {
        const PhysicalInformation* physical = Physical(reg);
        if (!physical || !IsDynamic(reg))
            continue;
        // The base is read once, after every write above. Later writes do not shift the swing, and
        // WriteWord refuses writes to moving registers anyway.
        const uint16_t base = device.Register(physical->GetAddress());
        device.SetMovingRegister(
            physical->GetAddress(), [base](std::chrono::steady_clock::duration age) {
                return SwingingValue(base, std::chrono::duration<double>(age).count());
            });
    }
    return true;
}

} // namespace DeviceModel
