#pragma once

#include <QString>

// UniqueIdentifier of the register that holds the device's Modbus slave address.
class CommunicationRegisters {
public:
    CommunicationRegisters() = default;
    explicit CommunicationRegisters(QString address) : address(std::move(address)) {}
    [[nodiscard]] const QString& GetAddress() const { return address; }

private:
    QString address;
};
