#pragma once

#include "interface/RegisterIdentification.h"
#include "interface/ScreenInformation.h"

// One screen of a category: its texts and the registers it lists, in file order.
class InterfaceScreen {
public:
    InterfaceScreen() = default;
    InterfaceScreen(ScreenInformation information, RegisterIdentifications registers)
        : information(std::move(information)), registers(std::move(registers)) {}

    [[nodiscard]] const ScreenInformation& GetInformation() const { return information; }
    [[nodiscard]] const RegisterIdentifications& GetRegisters() const { return registers; }

private:
    ScreenInformation information;
    RegisterIdentifications registers;
};
