/*
 * Loads the sim/model.dsx description into a SimulatedDevice at slave 1 through DeviceModel::Load
 * and checks the device that results: its identification registers, which addresses answer, the
 * unlock register taken from the description, and a values file with overrides laid over it. The
 * description controller is reset before and after each test, so a description read in one test
 * cannot leak into the next. SwingingValue is also checked on its own.
 */
#include "sim/DeviceModel.h"
#include "ScriptedSerialPort.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"

#include <gtest/gtest.h>

namespace {

class DeviceModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Cdevicedescriptioncontroller::ResetForTests();
        model =
            Cdevicedescriptioncontroller::ReadDescriptionFile(TestPaths::Fixtures("sim/model.dsx"));
    }
    void TearDown() override { Cdevicedescriptioncontroller::ResetForTests(); }

    // Appends the CRC, hands the frame to the device and keeps only the reply, dropping any echo
    // or delay in the answer.
    Bytes Reply(const char* requestWithoutCrc) {
        return device.Handle(WithCrc(HexBytes(requestWithoutCrc))).reply;
    }

    Device model;
    SimulatedDevice device{1};
    QString error;
};

TEST_F(DeviceModelTest, TheModelHasTheIdentificationTheSearchExpects) {
    // An empty values path and an empty override list load the description alone.
    ASSERT_TRUE(DeviceModel::Load(device, model, QString(), {}, &error)) << error.toStdString();
    EXPECT_EQ(device.Register(0), 0x0A01);
    // Crossed: the FirmwareVersion register holds the hardware version and the other way round.
    EXPECT_EQ(device.Register(1), 2);
    EXPECT_EQ(device.Register(2), 0x0105);
    EXPECT_EQ(device.Register(345), 1234);
    EXPECT_EQ(device.Register(10), 0);
}

TEST_F(DeviceModelTest, OnlyTheDescribedAddressesExist) {
    ASSERT_TRUE(DeviceModel::Load(device, model, QString(), {}, &error));
    // Register 3 is not described, so reading it gets exception 02. A read of 0 to 3 fails the
    // same way because one address in the span is missing, and so does a write to 11. A write to
    // 10 is echoed whole in 8 bytes.
    EXPECT_EQ(HexText(Reply("01 03 00 03 00 01")), HexText(WithCrc(HexBytes("01 83 02"))));
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 04")), HexText(WithCrc(HexBytes("01 83 02"))));
    EXPECT_EQ(HexText(Reply("01 06 00 0B 00 01")), HexText(WithCrc(HexBytes("01 86 02"))));
    EXPECT_EQ(Reply("01 06 00 0A 00 01").size(), 8u);
}

TEST_F(DeviceModelTest, TheUnlockRegisterOfTheDescriptionOpensThePassword) {
    ASSERT_TRUE(DeviceModel::Load(device, model, QString(), {}, &error));
    // Code 0x47 writing 7 to register 0x159 (345) gets a 5-byte exception reply until 1234
    // (0x04D2), the value held in 345, is written to 0x158, the unlock register the description
    // names. After that the write is echoed in 8 bytes.
    EXPECT_EQ(Reply("01 47 01 59 00 07").size(), 5u) << "locked";
    Reply("01 47 01 58 04 D2");
    EXPECT_EQ(Reply("01 47 01 59 00 07").size(), 8u);
    EXPECT_EQ(device.Register(345), 7);
}

TEST_F(DeviceModelTest, AValuesFileSetsTheRegistersButNotTheIdentification) {
    ASSERT_TRUE(
        DeviceModel::Load(device, model, TestPaths::Fixtures("sim/values.cfg"), {{10, 9}}, &error))
        << error.toStdString();
    EXPECT_EQ(device.Register(10), 9) << "the override comes after the file";
    EXPECT_EQ(device.Register(345), 4321);
    EXPECT_EQ(device.Register(0), 0x0A01);
    EXPECT_EQ(device.Register(1), 2);
    // The moving register starts at its saved value.
    EXPECT_GE(device.Register(32), 5000);
    EXPECT_LE(device.Register(32), 5100);
}

TEST_F(DeviceModelTest, AValuesFileOfAnotherDeviceOrNoneAtAllIsRefused) {
    EXPECT_FALSE(
        DeviceModel::Load(device, model, TestPaths::Fixtures("sim/other-device.cfg"), {}, &error));
    EXPECT_TRUE(error.contains("768")) << error.toStdString();
    EXPECT_FALSE(DeviceModel::Load(device, model, TestPaths::Fixtures("sim/none.cfg"), {}, &error));
}

TEST(DeviceModelSwing, DynamicRegistersSwingUpToTwoPercentAboveTheirStart) {
    // The points checked are 0 giving 5000, 5 giving 5050, 10 giving 5100 (2% above) and 20 giving
    // 5000 again; 2% of zero is zero.
    EXPECT_EQ(DeviceModel::SwingingValue(5000, 0), 5000);
    EXPECT_EQ(DeviceModel::SwingingValue(5000, 10), 5100);
    EXPECT_EQ(DeviceModel::SwingingValue(5000, 5), 5050);
    EXPECT_EQ(DeviceModel::SwingingValue(5000, 20), 5000);
    EXPECT_EQ(DeviceModel::SwingingValue(0, 10), 0) << "a register at zero stays there";
}

} // namespace
