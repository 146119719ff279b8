#include "TestPaths.h"

#include "description/PhysicalInformation.h"
#include "foundation/ApplicationFolder.h"
#include "interface/Cdescriptionscontroller.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The catalogue built from the shipped descriptors folder.
class ShippedCatalogue : public testing::Test {
protected:
    void SetUp() override {
        ApplicationFolder::SetOverride(TestPaths::Source(QStringLiteral("data")));
        Cdescriptionscontroller::BuildCatalogue();
    }
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        Cdescriptionscontroller::ResetForTests();
    }
};

quint16 AddressOf(const Device& device, const QString& identifier) {
    const auto* information =
        dynamic_cast<const PhysicalInformation*>(device.FindRegister(identifier)->GetInformation());
    return information ? information->GetAddress() : 0xFFFF;
}
} // namespace

TEST_F(ShippedCatalogue, ListsEverySampleModelOnceInIdentifierOrder) {
    QStringList names;
    for (const Device& device : Cdescriptionscontroller::ListDevices())
        names.append(device.GetAbout().GetProductName());
    EXPECT_EQ(names, QStringList({"FT-50", "TT-100", "PT-300"}));
}

TEST_F(ShippedCatalogue, EveryModelIsFoundByWhatItsDeviceReportsAndHasScreens) {
    for (const Device& device : Cdescriptionscontroller::ListDevices()) {
        const DeviceIdentification& id = device.GetIdentification();
        SCOPED_TRACE(device.GetAbout().GetProductName().toStdString());
        // The search passes the masked values it read.
        const Device found = Cdescriptionscontroller::SelectDevice(
            id.GetDeviceIdentifier(),
            id.GetFirmwareVersion() & Cdescriptionscontroller::VersionMask,
            id.GetHardwareVersion() & Cdescriptionscontroller::VersionMask);
        EXPECT_EQ(found.GetAbout().GetProductName(), device.GetAbout().GetProductName());
        const InterfaceStructure structure = Cdescriptionscontroller::SelectInterface(found);
        EXPECT_FALSE(structure.GetCategories().empty());
        // FT-50's interface description is of version 1, which has no monitoring list.
        const bool monitored = device.GetAbout().GetProductName() != QStringLiteral("FT-50");
        EXPECT_EQ(structure.GetMonitoring().GetRegisters().empty(), !monitored);
    }
}

TEST_F(ShippedCatalogue, SearchCandidatesShareTheirIdentificationRegisters) {
    // The search reads the same three registers whichever candidate it tries first.
    for (const Device& device : Cdescriptionscontroller::ListDevices()) {
        SCOPED_TRACE(device.GetAbout().GetProductName().toStdString());
        const IdentificationRegisters& registers = device.GetRegisters().GetIdentification();
        EXPECT_EQ(registers.GetDeviceIdentifier(), QStringLiteral("DEVICE_ID"));
        // Named crossed, as the search compares them: the register that shows the firmware
        // version is the one the search compares with the description's FirmwareVersion.
        EXPECT_EQ(registers.GetFirmwareVersion(), QStringLiteral("HARDWARE_VERSION"));
        EXPECT_EQ(registers.GetHardwareVersion(), QStringLiteral("FIRMWARE_VERSION"));
        EXPECT_EQ(AddressOf(device, registers.GetDeviceIdentifier()), 0);
        EXPECT_EQ(AddressOf(device, registers.GetHardwareVersion()), 1);
        EXPECT_EQ(AddressOf(device, registers.GetFirmwareVersion()), 2);
    }
}
