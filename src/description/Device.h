#pragma once

// Ownership in the description model: every polymorphic object (registers, statements, rules,
// representations, compositions) is immutable once built and held through std::shared_ptr to
// const (RegisterPtr, StatementPtr, ...), because several registers share one object: a
// register that takes a member from its base register points to the base register's object.
// Lists are std::vector of such pointers (or of small value records) and are returned by const
// reference. A Device is a value: copy it freely, every copy refers to the same registers.
// Polymorphic slots are never null, except a statement slot read from an old format file,
// which counts as a plain Statement (use RenderStatement or test for null).
// An object of exactly a family's base class (Statement, Conditional, BeforeWriteRule,
// AfterWriteRule, ClearCachedRegisterValues, ComplexRepresentation, Register) means "empty";
// test the dynamic type.

#include "description/About.h"
#include "description/Communication.h"
#include "description/DeviceIdentification.h"
#include "description/DeviceRegisters.h"

#include <QString>

class Device {
public:
    Device() = default;
    Device(DeviceIdentification identification, About about, QString defaultPassword,
           DeviceRegisters registers, Communication communication)
        : identification(identification), about(std::move(about)),
          defaultPassword(std::move(defaultPassword)), registers(std::move(registers)),
          communication(std::move(communication)) {}

    [[nodiscard]] const DeviceIdentification& GetIdentification() const { return identification; }
    [[nodiscard]] const About& GetAbout() const { return about; }
    [[nodiscard]] const QString& GetDefaultPassword() const { return defaultPassword; }
    [[nodiscard]] const DeviceRegisters& GetRegisters() const { return registers; }
    [[nodiscard]] const Communication& GetCommunication() const { return communication; }
    // The file the description was read from (empty for one built in code): reports name it
    // by its digest, so that they say which description interpreted the numbers.
    [[nodiscard]] const QString& GetSourceFile() const { return sourceFile; }
    void SetSourceFile(QString path) { sourceFile = std::move(path); }

    // Never null: a blank Register (GetInformation() null) when nothing matches.
    [[nodiscard]] RegisterPtr FindRegister(const QString& uniqueIdentifier) const {
        return registers.FindRegister(uniqueIdentifier);
    }
    [[nodiscard]] RegisterPtr FindPhysicalRegister(std::uint16_t address) const {
        return registers.FindPhysicalRegister(address);
    }

private:
    DeviceIdentification identification;
    About about;
    QString defaultPassword;
    DeviceRegisters registers;
    Communication communication;
    QString sourceFile;
};
