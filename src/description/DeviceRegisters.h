#pragma once

#include "description/CommunicationRegisters.h"
#include "description/IdentificationRegisters.h"
#include "description/ProtectionRegisters.h"
#include "description/Register.h"

#include <cstdint>
#include <vector>

using RegisterList = std::vector<RegisterPtr>;

// The register set of a description: physical registers in file order, then virtual ones.
class DeviceRegisters {
public:
    DeviceRegisters();
    DeviceRegisters(RegisterList registers, IdentificationRegisters identification,
                    CommunicationRegisters communication, ProtectionRegisters protection);

    [[nodiscard]] const RegisterList& GetRegisters() const { return *registers; }
    [[nodiscard]] const IdentificationRegisters& GetIdentification() const {
        return identification;
    }
    [[nodiscard]] const CommunicationRegisters& GetCommunication() const { return communication; }
    [[nodiscard]] const ProtectionRegisters& GetProtection() const { return protection; }

    // First register (list order) whose UniqueIdentifier equals the text exactly; a new
    // blank Register when none does. Never null.
    [[nodiscard]] RegisterPtr FindRegister(const QString& uniqueIdentifier) const;
    // First PhysicalRegister (list order) with this address; a new blank Register when none.
    [[nodiscard]] RegisterPtr FindPhysicalRegister(std::uint16_t address) const;

private:
    std::shared_ptr<const RegisterList> registers; // shared by every copy
    IdentificationRegisters identification;
    CommunicationRegisters communication;
    ProtectionRegisters protection;
};
