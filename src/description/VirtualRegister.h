/*
 * Holds a register without an address whose value is assembled from other registers. It adds
 * VirtualInformation and a shared Composition to the common register parts. GetInformation never
 * returns null, so a virtual register is never taken for a blank look-up result.
 * FindPhysicalRegister's cast skips it.
 */
#pragma once

#include "description/Composition.h"
#include "description/Register.h"
#include "description/VirtualInformation.h"

// A register without an address whose value is assembled from other registers.
class VirtualRegister : public Register {
public:
    VirtualRegister(SpecialDependency specialDependency, Constraints constraints,
                    VisualFormatting visualFormatting, VirtualInformation information,
                    CompositionPtr composition)
        : Register(std::move(specialDependency), std::move(constraints),
                   std::move(visualFormatting)),
          information(std::move(information)), composition(std::move(composition)) {}

    // Returns a pointer to a member, which stays valid only while this register lives.
    [[nodiscard]] const RegisterInformation* GetInformation() const override {
        return &information;
    }
    [[nodiscard]] const VirtualInformation& GetVirtualInformation() const { return information; }
    [[nodiscard]] const CompositionPtr& GetComposition() const { return composition; }

private:
    VirtualInformation information;
    // Shared pointer, so copies of the register share the same composition.
    CompositionPtr composition;
};
