/*
 * Pairs the common register parts with PhysicalInformation. GetInformation never returns null
 * here, so a physical register is never taken for a blank look-up result.
 */
#pragma once

#include "description/PhysicalInformation.h"
#include "description/Register.h"

// A register of the device with a Modbus address.
class PhysicalRegister : public Register {
public:
    PhysicalRegister(SpecialDependency specialDependency, Constraints constraints,
                     VisualFormatting visualFormatting, PhysicalInformation information)
        : Register(std::move(specialDependency), std::move(constraints),
                   std::move(visualFormatting)),
          information(std::move(information)) {}

    // Returns a pointer to a member, which stays valid only while this register lives.
    [[nodiscard]] const RegisterInformation* GetInformation() const override {
        return &information;
    }
    [[nodiscard]] const PhysicalInformation& GetPhysicalInformation() const { return information; }

private:
    PhysicalInformation information;
};
