/*
 * Derives what a line scan needs from the loaded descriptions and the user's settings, and turns a
 * device the scan found back into connection settings. The three functions keep no state and need
 * no order of calls.
 */
#include "ScanCatalogue.h"

#include "description/ModbusRTUParameters.h"
#include "description/PhysicalInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "interface/Cdescriptionscontroller.h"

namespace ScanCatalogue {

LineScan::Probe IdentifierProbe() {
    for (const Device& device : Cdescriptionscontroller::ListDevices()) {
        const QString& name = device.GetRegisters().GetIdentification().GetDeviceIdentifier();
        const RegisterPtr reg = device.FindRegister(name);
        // A description whose identifier register carries no PhysicalInformation is skipped. The
        // first one that does decides the probe, and later descriptions are never looked at.
        const auto* physical = dynamic_cast<const PhysicalInformation*>(reg->GetInformation());
        if (!physical)
            continue;
        LineScan::Probe probe;
        probe.registerAddress = physical->GetAddress();
        for (const ProtocolParametersPtr& protocol :
             device.GetCommunication().GetSupportedProtocols())
            if (const auto* modbus = dynamic_cast<const ModbusRTUParameters*>(protocol.get())) {
                // Any read command other than 4 gives 3. Only the first Modbus RTU protocol in the
                // list counts; without one, the probe keeps its default function code.
                probe.functionCode = modbus->GetDefaultReadCommand() == 4 ? 4 : 3;
                break;
            }
        return probe;
    }
    return {};
}

int UserTimeoutMs(const ConnectionSettings& settings, std::optional<int> commandLineTimeout) {
    if (commandLineTimeout)
        return *commandLineTimeout;
    // A timeout equal to the program default counts as unchanged and gives 0, so the scan relies
    // on its own turnaround.
    return settings.timeout == Cconfigurationcontroller::DefaultTimeoutMs ? 0 : settings.timeout;
}

ConnectionSettings SettingsOf(const LineScan::Find& found, ConnectionSettings settings) {
    settings.baudIndex = found.setting.baudIndex;
    settings.dataBitsIndex = 3;
    settings.parityIndex = found.setting.parityIndex;
    settings.stopBits = found.setting.stopBits;
    settings.slaveAddress = found.address;
    return settings;
}

} // namespace ScanCatalogue
