// The device search of the communication controller: which catalogue description fits the
// device on the line.
#include "communication/Ccommunicationcontroller.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <map>
#include <optional>

namespace {

using Cregisterslogiccontroller::NoValue;
using Cregisterslogiccontroller::RawValue;

constexpr quint16 VersionMask = Cdescriptionscontroller::VersionMask;

struct ValuesRead {
    quint16 identifier;
    qint64 hardwareRegister;
    qint64 firmwareRegister;
};

// The three identification values as stored by the read. A description whose identification
// registers are not all its own physical registers leaves one without a value: it cannot be
// recognised.
std::optional<ValuesRead> StoredIdentification(const IdentificationRegisters& names) {
    const RawValue identifier =
        Cregisterslogiccontroller::GetCachedValue(names.GetDeviceIdentifier());
    const RawValue hardware = Cregisterslogiccontroller::GetCachedValue(names.GetHardwareVersion());
    const RawValue firmware = Cregisterslogiccontroller::GetCachedValue(names.GetFirmwareVersion());
    if (identifier == NoValue || hardware == NoValue || firmware == NoValue)
        return std::nullopt;
    // Register contents are 16-bit words: an identifier of 0x8000 or more is read as a negative
    // number and must still match its description.
    return ValuesRead{static_cast<quint16>(identifier & 0xFFFF), hardware, firmware};
}

} // namespace

namespace Ccommunicationcontroller {

IdentificationOutcome IdentifyDevice(const ProgressSink& progress, int progressMaximum) {
    auto report = [&](StringsList::String text, int position) {
        if (progress)
            progress(text, position);
    };
    const std::vector<Device> candidates = Cdescriptionscontroller::ListDevices();
    const int count = static_cast<int>(candidates.size());

    // Candidates grouped by the name of their identifier register, names in ordinal order,
    // equal names in catalogue order.
    std::multimap<QString, const Device*> grouping;
    for (int i = 0; i < count; ++i) {
        report(TextId::PreparingDescriptions, i);
        const Device& candidate = candidates[static_cast<size_t>(i)];
        grouping.emplace(candidate.GetRegisters().GetIdentification().GetDeviceIdentifier(),
                         &candidate);
    }

    int position = count;
    bool identifierMatched = false;
    std::optional<Device> found;
    for (const auto& [name, candidate] : grouping) {
        report(TextId::LookingForDevice, ++position);
        const IdentificationRegisters& names = candidate->GetRegisters().GetIdentification();
        const RegisterIdentifications list = {RegisterIdentification(names.GetDeviceIdentifier()),
                                              RegisterIdentification(names.GetHardwareVersion()),
                                              RegisterIdentification(names.GetFirmwareVersion())};
        Cconfigurationcontroller::SetCurrentDevice(*candidate);
        if (ReadRegisters(list) != ResultCode::Success) {
            Cconfigurationcontroller::SetCurrentDevice(Device());
            report(TextId::NoCommunication, progressMaximum);
            return IdentificationOutcome::NoCommunication;
        }
        const auto values = StoredIdentification(names);
        const DeviceIdentification& wanted = candidate->GetIdentification();
        if (!values || values->identifier != wanted.GetDeviceIdentifier())
            continue;
        identifierMatched = true;
        const qint64 hardware = values->hardwareRegister & VersionMask;
        const qint64 firmware = values->firmwareRegister & VersionMask;
        // Crossed on purpose: the HardwareVersion register holds what descriptions call the
        // firmware version, and the catalogue pairs them the same way.
        if (hardware == (wanted.GetFirmwareVersion() & VersionMask) &&
            firmware == (wanted.GetHardwareVersion() & VersionMask)) {
            found = Cdescriptionscontroller::SelectDevice(values->identifier, hardware, firmware);
            break;
        }
    }

    Cconfigurationcontroller::SetCurrentDevice(Device());
    if (found) {
        report(TextId::DeviceRecognized, progressMaximum);
        Cconfigurationcontroller::SetCurrentDevice(*found);
        return IdentificationOutcome::Found;
    }
    report(identifierMatched ? TextId::VersionNotSupported : TextId::NoSupportedDevice,
           progressMaximum);
    return identifierMatched ? IdentificationOutcome::VersionNotSupported
                             : IdentificationOutcome::NotRecognized;
}

} // namespace Ccommunicationcontroller
