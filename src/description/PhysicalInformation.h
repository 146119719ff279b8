/*
 * Adds the Modbus address, kept as 16 bits, to the register names. FindPhysicalRegister looks
 * registers up by this address.
 */
#pragma once

#include "description/RegisterInformation.h"

#include <cstdint>

class PhysicalInformation : public RegisterInformation {
public:
    PhysicalInformation() = default;
    PhysicalInformation(QString uniqueIdentifier, QString mnemonic, QString expandedName,
                        QString description, std::uint16_t address)
        : RegisterInformation(std::move(uniqueIdentifier), std::move(mnemonic),
                              std::move(expandedName), std::move(description)),
          address(address) {}

    [[nodiscard]] std::uint16_t GetAddress() const { return address; }

private:
    std::uint16_t address = 0;
};
