#pragma once

// Base of ModbusRTUCommand; carries nothing of its own.
class Command {
public:
    Command() = default;
    virtual ~Command() = default;
};
