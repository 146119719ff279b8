#pragma once

#include "description/Constraints.h"
#include "description/SpecialDependency.h"
#include "description/VisualFormatting.h"

#include <memory>

class RegisterInformation;

// Base of PhysicalRegister and VirtualRegister. An object of exactly this class is the blank
// result of a failed look-up: it has no information and default members. Callers tell the
// kinds apart by dynamic type, and a found register from a blank one by GetInformation().
class Register {
public:
    Register() = default;
    Register(SpecialDependency specialDependency, Constraints constraints,
             VisualFormatting visualFormatting)
        : specialDependency(std::move(specialDependency)), constraints(std::move(constraints)),
          visualFormatting(std::move(visualFormatting)) {}
    virtual ~Register() = default;

    // Null for a blank register.
    [[nodiscard]] virtual const RegisterInformation* GetInformation() const { return nullptr; }

    [[nodiscard]] const SpecialDependency& GetSpecialDependency() const {
        return specialDependency;
    }
    [[nodiscard]] const Constraints& GetConstraints() const { return constraints; }
    [[nodiscard]] const VisualFormatting& GetVisualFormatting() const { return visualFormatting; }

    // The information's UniqueIdentifier; empty for a blank register.
    [[nodiscard]] QString GetUniqueIdentifier() const;

private:
    SpecialDependency specialDependency;
    Constraints constraints;
    VisualFormatting visualFormatting;
};

using RegisterPtr = std::shared_ptr<const Register>;
