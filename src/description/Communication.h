/*
 * Holds, as a value, the serial settings, protocol parameters and Modbus RTU commands a device
 * supports. The constructor moves the three lists in, and the getters hand them back by const
 * reference without copying. A copied Communication shares its protocol parameter objects through
 * the pointers in the list.
 */
#pragma once

#include "description/ModbusRTUCommand.h"
#include "description/ProtocolParameters.h"
#include "description/SerialParameters.h"

#include <vector>

// Serial settings, protocol parameters and function codes a device supports. The readers put
// exactly one SerialParameters and one ModbusRTUParameters.
class Communication {
public:
    // A default-constructed Communication has all three lists empty.
    Communication() = default;
    Communication(std::vector<SerialParameters> supportedConfiguration,
                  std::vector<ProtocolParametersPtr> supportedProtocols,
                  std::vector<ModbusRTUCommand> supportedCommands)
        : supportedConfiguration(std::move(supportedConfiguration)),
          supportedProtocols(std::move(supportedProtocols)),
          supportedCommands(std::move(supportedCommands)) {}

    [[nodiscard]] const std::vector<SerialParameters>& GetSupportedConfiguration() const {
        return supportedConfiguration;
    }
    // The entries are pointers; by the model's rule in Device.h, none of them is null.
    [[nodiscard]] const std::vector<ProtocolParametersPtr>& GetSupportedProtocols() const {
        return supportedProtocols;
    }
    [[nodiscard]] const std::vector<ModbusRTUCommand>& GetSupportedCommands() const {
        return supportedCommands;
    }

private:
    std::vector<SerialParameters> supportedConfiguration;
    std::vector<ProtocolParametersPtr> supportedProtocols;
    std::vector<ModbusRTUCommand> supportedCommands;
};
