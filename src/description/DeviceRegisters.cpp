/*
 * Implements the two register look-ups. Both scan the shared list in order and return the first
 * match. When nothing matches they return a newly made blank Register, so callers never get null.
 */
#include "description/DeviceRegisters.h"

#include "description/PhysicalRegister.h"

// An empty list is still allocated, so GetRegisters and both look-ups can dereference the pointer
// on a default-built object.
DeviceRegisters::DeviceRegisters() : registers(std::make_shared<RegisterList>()) {}

DeviceRegisters::DeviceRegisters(RegisterList registers, IdentificationRegisters identification,
                                 CommunicationRegisters communication,
                                 ProtectionRegisters protection)
    : registers(std::make_shared<const RegisterList>(std::move(registers))),
      identification(std::move(identification)), communication(std::move(communication)),
      protection(std::move(protection)) {}

// Uses exact, case-sensitive QString equality. Blank entries, which have null information, are
// skipped. A register whose identifier is empty matches an empty search text.
RegisterPtr DeviceRegisters::FindRegister(const QString& uniqueIdentifier) const {
    for (const RegisterPtr& candidate : *registers) {
        const RegisterInformation* information = candidate->GetInformation();
        if (information && information->GetUniqueIdentifier() == uniqueIdentifier)
            return candidate;
    }
    return std::make_shared<Register>();
}

RegisterPtr DeviceRegisters::FindPhysicalRegister(std::uint16_t address) const {
    for (const RegisterPtr& candidate : *registers) {
        // The dynamic_cast gives null for virtual and blank registers, so only physical registers
        // are compared. If two share an address, the earlier one wins.
        const auto* physical = dynamic_cast<const PhysicalRegister*>(candidate.get());
        if (physical && physical->GetPhysicalInformation().GetAddress() == address)
            return candidate;
    }
    return std::make_shared<Register>();
}
