/*
 * Holds the Modbus RTU settings of a device: the default read and write function codes, and
 * whether reads and writes of several registers at once are allowed. A default object has both
 * codes 0 and both flags false.
 */
#pragma once

#include "description/ProtocolParameters.h"

#include <cstdint>

class ModbusRTUParameters : public ProtocolParameters {
public:
    ModbusRTUParameters() = default;
    /* The order is read command, write command, multiple read, multiple write. Swapping two
       neighbours of the same type still compiles, so check the order at every call. */
    ModbusRTUParameters(std::int32_t defaultReadCommand, std::int32_t defaultWriteCommand,
                        bool allowsMultipleRead, bool allowsMultipleWrite)
        : defaultReadCommand(defaultReadCommand), defaultWriteCommand(defaultWriteCommand),
          allowsMultipleRead(allowsMultipleRead), allowsMultipleWrite(allowsMultipleWrite) {}

    [[nodiscard]] std::int32_t GetDefaultReadCommand() const { return defaultReadCommand; }
    [[nodiscard]] std::int32_t GetDefaultWriteCommand() const { return defaultWriteCommand; }
    [[nodiscard]] bool GetAllowsMultipleRead() const { return allowsMultipleRead; }
    [[nodiscard]] bool GetAllowsMultipleWrite() const { return allowsMultipleWrite; }

private:
    std::int32_t defaultReadCommand = 0;
    std::int32_t defaultWriteCommand = 0;
    bool allowsMultipleRead = false;
    bool allowsMultipleWrite = false;
};
