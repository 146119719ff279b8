/*
 * Builds a Device description from a TestDeviceSpec. Each TestRegister becomes a physical register
 * at its address or, with a negative address, a virtual register with an empty composition. The
 * spec's identification, protection registers and optional read and write commands fill in the
 * rest.
 */
#include "TestDevices.h"

#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "description/VirtualRegister.h"

Device MakeTestDevice(const TestDeviceSpec& spec) {
    RegisterList registers;
    for (const TestRegister& item : spec.registers) {
        // Without a mnemonic, the register's name serves as its mnemonic; the name is also passed
        // as the third text field.
        const QString mnemonic = item.mnemonic.isEmpty() ? item.name : item.mnemonic;
        if (item.address >= 0)
            registers.push_back(std::make_shared<PhysicalRegister>(
                SpecialDependency(), Constraints(), VisualFormatting(),
                PhysicalInformation(item.name, mnemonic, item.name, QString(),
                                    static_cast<std::uint16_t>(item.address))));
        else
            registers.push_back(std::make_shared<VirtualRegister>(
                SpecialDependency(), Constraints(), VisualFormatting(),
                VirtualInformation(item.name, mnemonic, item.name, QString()),
                std::make_shared<Composition>()));
    }
    std::vector<ProtocolParametersPtr> protocols;
    // With no commands the protocol list stays empty, so the description has no Modbus RTU
    // parameters; the default spec gives commands 3 and 6.
    if (spec.commands)
        protocols.push_back(std::make_shared<ModbusRTUParameters>(
            spec.commands->first, spec.commands->second, spec.allowsMultipleRead, false));
    return Device(
        spec.identification, About("TEST", "Test device", QString()), spec.defaultPassword,
        DeviceRegisters(registers,
                        IdentificationRegisters(spec.identifierRegister, spec.hardwareRegister,
                                                spec.firmwareRegister),
                        CommunicationRegisters(),
                        ProtectionRegisters(spec.unlockRegister, spec.passwordRegister)),
        Communication({}, protocols, {}));
}

RegisterIdentifications IdentifierList(std::initializer_list<const char*> identifiers) {
    RegisterIdentifications list;
    for (const char* identifier : identifiers)
        list.emplace_back(QString::fromUtf8(identifier));
    return list;
}
