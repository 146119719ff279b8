/*
 * Loads the shipped sample descriptions once for the suite and checks that the PT-300 model among
 * them parses into the registers, statements, write rules and formats that the reader supports.
 * SetUpTestSuite fills the shared static devices vector before any test runs. PT300 searches that
 * vector by product name and Find looks up registers by identifier in the device it returns, so
 * every test reads the same loaded objects.
 */
#include "TestPaths.h"

#include "description/AddressInterval.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "description/DecimalFormatting.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
class SampleDescription : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so the descriptors folder is parsed a single time and
    // then shared.
    static void SetUpTestSuite() {
        devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(
            TestPaths::Source(QStringLiteral("data/descriptors")));
    }
    // The shipped folder holds several sample models; this suite is about the PT-300.
    static const Device& PT300() {
        // Returns a reference into the static vector, which outlives every test. If no product
        // name matches, it throws, so the test fails with that message instead of using a missing
        // device.
        for (const Device& device : devices)
            if (device.GetAbout().GetProductName() == QStringLiteral("PT-300"))
                return device;
        throw std::runtime_error("no PT-300 among the shipped descriptions");
    }
    static RegisterPtr Find(const char* name) {
        return PT300().FindRegister(QString::fromUtf8(name));
    }
    static std::vector<Device> devices;
};
// Definition of the static member; it stays empty until SetUpTestSuite runs.
std::vector<Device> SampleDescription::devices;
} // namespace

TEST_F(SampleDescription, IsThePressureTransmitter) {
    EXPECT_EQ(PT300().GetAbout().GetProductName(), QStringLiteral("PT-300"));
    const DeviceIdentification& id = PT300().GetIdentification();
    EXPECT_EQ(id.GetDeviceIdentifier(), 0x0300);
    EXPECT_EQ(id.GetFirmwareVersion(), 0x0105);
    EXPECT_EQ(PT300().GetDefaultPassword(), QStringLiteral("1234"));
}

TEST_F(SampleDescription, EveryRegisterIdentifierIsAnEvaluatorName) {
    // An identifier must start with an ASCII letter, followed only by ASCII letters, digits or
    // underscores.
    const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    for (const RegisterPtr& entry : PT300().GetRegisters().GetRegisters())
        EXPECT_TRUE(name.match(entry->GetUniqueIdentifier()).hasMatch())
            << entry->GetUniqueIdentifier().toStdString();
}

TEST_F(SampleDescription, NamedConfigurationRegistersExist) {
    const DeviceRegisters& registers = PT300().GetRegisters();
    // Each configuration entry is only an identifier text; FindRegister must resolve it to a
    // register that has information.
    for (const QString& name :
         {registers.GetIdentification().GetDeviceIdentifier(),
          registers.GetIdentification().GetHardwareVersion(),
          registers.GetIdentification().GetFirmwareVersion(),
          registers.GetCommunication().GetAddress(), registers.GetProtection().GetAutentication(),
          registers.GetProtection().GetPersonalization()})
        EXPECT_NE(PT300().FindRegister(name)->GetInformation(), nullptr) << name.toStdString();
    // The device keeps its password in register 345.
    EXPECT_EQ(PT300().FindPhysicalRegister(345)->GetUniqueIdentifier(),
              registers.GetProtection().GetPersonalization());
}

TEST_F(SampleDescription, ExercisesTheRulesOfTheFormat) {
    // Base registers share the base's objects.
    EXPECT_EQ(Find("PRESSURE")->GetVisualFormatting().GetComplexRepresentation(),
              Find("RANGE_LOW")->GetVisualFormatting().GetComplexRepresentation());
    // EXPECT_EQ compares the pointers, so this checks that both registers hold the same Dynamic
    // object, not merely equal ones.
    EXPECT_EQ(Find("SENSOR_TEMPERATURE")->GetConstraints().GetAccess().GetDynamic(),
              Find("PRESSURE")->GetConstraints().GetAccess().GetDynamic());
    const auto* serial = dynamic_cast<const VirtualRegister*>(Find("SERIAL_NUMBER").get());
    const auto* label = dynamic_cast<const VirtualRegister*>(Find("LABEL_NUMBER").get());
    ASSERT_TRUE(serial && label);
    // Equal composition pointers show that LABEL_NUMBER reuses SERIAL_NUMBER's composition object.
    EXPECT_EQ(label->GetComposition(), serial->GetComposition());
    EXPECT_EQ(serial->GetComposition()->GetParts().size(), 2u);

    // Statements, limits naming other registers, decimal scaling by a register.
    EXPECT_NE(dynamic_cast<const IfConditional*>(
                  Find("DAMPING")->GetConstraints().GetAccess().GetWritable().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const SwitchConditional*>(
                  Find("ALARM_LEVEL")->GetConstraints().GetAccess().GetDisplayable().get()),
              nullptr);
    // The rendered lower limit of RANGE_HIGH refers to RANGE_LOW by name.
    EXPECT_EQ(RenderStatement(Find("RANGE_HIGH")->GetConstraints().GetRange().GetLowerLimit()),
              QStringLiteral("VALUE > RANGE_LOW"));
    const auto* decimal = dynamic_cast<const DecimalFormatting*>(
        Find("RANGE_LOW")->GetVisualFormatting().GetComplexRepresentation().get());
    ASSERT_NE(decimal, nullptr);
    EXPECT_EQ(decimal->GetExponent(), QStringLiteral("DECIMALS"));

    // Enumerations by position and by Value.
    const auto* units = dynamic_cast<const Enumeration*>(
        Find("PRESSURE_UNIT")->GetVisualFormatting().GetComplexRepresentation().get());
    ASSERT_NE(units, nullptr);
    // at() throws when there are fewer than four associations, so a short list fails the test
    // instead of reading past the end.
    EXPECT_EQ(units->GetAssociations().at(3).GetValue(), QStringLiteral("3"));
    const auto* baud = dynamic_cast<const Enumeration*>(
        Find("BAUD_RATE")->GetVisualFormatting().GetComplexRepresentation().get());
    ASSERT_NE(baud, nullptr);
    // The first BAUD_RATE association has the value 3, so its value came from Value and not from
    // its position.
    EXPECT_EQ(baud->GetAssociations().at(0).GetValue(), QStringLiteral("3"));

    // Write rules of both kinds and confirmations.
    EXPECT_NE(dynamic_cast<const RegistersList*>(
                  Find("PRESSURE_UNIT")->GetSpecialDependency().GetAfterWriteRule().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const AddressInterval*>(
                  Find("DECIMALS")->GetSpecialDependency().GetAfterWriteRule().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const RequestUserConfirmation*>(
                  Find("SLAVE_ADDRESS")->GetSpecialDependency().GetBeforeWriteRule().get()),
              nullptr);

    // Target types.
    QStringList targets;
    // Collects every register's target type, so the check below only needs each type to appear at
    // least once.
    for (const RegisterPtr& entry : PT300().GetRegisters().GetRegisters())
        targets << entry->GetVisualFormatting().GetTypeConversion().GetTargetType();
    for (const char* type : {"hexa", "bin", "BCD", "BCD1", "BCD2"})
        EXPECT_TRUE(targets.contains(QString::fromUtf8(type))) << type;
}
