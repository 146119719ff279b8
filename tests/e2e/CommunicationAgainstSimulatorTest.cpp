/*
 * Drives the communication controller in the test's own process against SimulatorThread's
 * pseudo-terminal, with no window. SetUp resets the process state, points the application folder
 * at the build's data, builds the descriptions catalogue, loads the PT-300 description into the
 * simulated device with register 41 preset to 25, and stores connection settings on the
 * simulator's port. TearDown clears the catalogue, the override and the state again, so each test
 * starts from the same point.
 */
#include "ResultPrinting.h"
#include "SimulatorThread.h"
#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/ProcessState.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "sim/DeviceModel.h"

#include <gtest/gtest.h>

using Ccommunicationcontroller::ResultCode;

namespace {

// The controller on a real pseudo-terminal against the simulated PT-300 of the shipped data.
class CommunicationAgainstSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.IsRunning());
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Cdescriptionscontroller::BuildCatalogue();
        const Device model = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin("descriptors/PT-300.dsx"));
        QString error;
        // The pair presets register 41, which the description names DAMPING, to 25; the read test
        // expects that figure in the cache.
        ASSERT_TRUE(DeviceModel::Load(simulator.Device(), model, QString(), {{41, 25}}, &error));
        ConnectionSettings settings;
        settings.portName = simulator.PortPath();
        // The same indices 7, 3, 2 and 0 go to ModbusRTUPort::Open in
        // ASecondOperationCannotOpenAHeldPort, so both open the line alike.
        settings.baudIndex = 7;
        settings.dataBitsIndex = 3;
        settings.parityIndex = 2;
        settings.stopBits = 0;
        settings.timeout = 5000;
        settings.slaveAddress = 1;
        Cconfigurationcontroller::SetConnectionSettings(settings);
    }
    void TearDown() override {
        Cdescriptionscontroller::ResetForTests();
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }

    SimulatorThread simulator;
};

TEST_F(CommunicationAgainstSimulatorTest,
       TheSearchFindsTheModelAndItsRegistersCanBeReadAndWritten) {
    ASSERT_EQ(Ccommunicationcontroller::IdentifyDevice(nullptr, 100),
              Ccommunicationcontroller::IdentificationOutcome::Found);
    EXPECT_EQ(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName(), "PT-300");

    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters({RegisterIdentification("DAMPING")}),
              ResultCode::Success);
    EXPECT_EQ(Cregisterslogiccontroller::GetCachedValue("DAMPING"), 25);
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters({RegisterIdentification("DAMPING")}, {40}),
              ResultCode::Success);
    // DAMPING lives at address 41, and the written 40 arrives there unchanged.
    EXPECT_EQ(simulator.Device().Register(41), 40);

    // The password: read, changed through the unlock register, read again.
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 1234);
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters({RegisterIdentification("PASSWORD")}, {987}),
              ResultCode::Success);
    // After 987 is written through PASSWORD, both the device's answer and the stored password,
    // kept as text, follow it.
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 987);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "987");
}

TEST_F(CommunicationAgainstSimulatorTest, ASecondOperationCannotOpenAHeldPort) {
    // holder keeps the port open until the test ends, so every operation of the controller in
    // between finds it taken.
    ModbusRTUPort holder;
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    ASSERT_EQ(holder.Open(settings.portName, 7, 3, 2, 0, 300), ModbusRTUPort::OpenOutcome::Opened);
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters({RegisterIdentification("DAMPING")}),
              ResultCode::PortNotOpened);
    // A password that cannot be read, here because the port is held, comes back as 0.
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
}

} // namespace
