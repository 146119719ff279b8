#pragma once

#include "description/Device.h"
#include "interface/RegisterIdentification.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

// Device descriptions built in code for tests of the communication controller and the search.
struct TestRegister {
    QString name;
    int address = -1; // -1: a virtual register
    QString mnemonic = QString();
};

struct TestDeviceSpec {
    DeviceIdentification identification;
    // DeviceIdentifier, HardwareVersion and FirmwareVersion registers.
    QString identifierRegister = "DEV_ID";
    QString hardwareRegister = "HW_VER";
    QString firmwareRegister = "FW_VER";
    std::vector<TestRegister> registers = {{"DEV_ID", 0}, {"FW_VER", 1}, {"HW_VER", 2}};
    QString defaultPassword = "1234";
    QString unlockRegister;
    QString passwordRegister;
    // Read and write commands; none gives a description without Modbus RTU parameters.
    std::optional<std::pair<int, int>> commands = std::make_pair(3, 6);
    bool allowsMultipleRead = false;
};

Device MakeTestDevice(const TestDeviceSpec& spec);

// A list of registers to read or write, by identifier.
RegisterIdentifications IdentifierList(std::initializer_list<const char*> identifiers);
