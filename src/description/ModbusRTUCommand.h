#pragma once

#include "description/Command.h"

#include <cstdint>

// One Modbus function code the device supports.
class ModbusRTUCommand : public Command {
public:
    ModbusRTUCommand() = default;
    explicit ModbusRTUCommand(std::int32_t code) : code(code) {}
    [[nodiscard]] std::int32_t GetCode() const { return code; }

private:
    std::int32_t code = 0;
};
