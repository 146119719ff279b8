#pragma once

#include "description/ProtocolParameters.h"

#include <cstdint>

class ModbusRTUParameters : public ProtocolParameters {
public:
    ModbusRTUParameters() = default;
    ModbusRTUParameters(std::int32_t defaultReadCommand, std::int32_t defaultWriteCommand,
                        bool allowsMultipleRead, bool allowsMultipleWrite)
        : defaultReadCommand(defaultReadCommand), defaultWriteCommand(defaultWriteCommand),
          allowsMultipleRead(allowsMultipleRead), allowsMultipleWrite(allowsMultipleWrite) {}

    std::int32_t GetDefaultReadCommand() const { return defaultReadCommand; }
    std::int32_t GetDefaultWriteCommand() const { return defaultWriteCommand; }
    bool GetAllowsMultipleRead() const { return allowsMultipleRead; }
    bool GetAllowsMultipleWrite() const { return allowsMultipleWrite; }

private:
    std::int32_t defaultReadCommand = 0;
    std::int32_t defaultWriteCommand = 0;
    bool allowsMultipleRead = false;
    bool allowsMultipleWrite = false;
};
