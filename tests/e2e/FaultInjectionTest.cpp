// The communication controller on a real pseudo-terminal against the simulated device, with the
// line going wrong in each of the ways a commissioning engineer meets: every operation ends
// with its result code within the link's timeouts, a failed operation stores nothing, and a
// write that did not reach every register is never reported as a success.
#include "ChildProcess.h"
#include "ResultPrinting.h"
#include "SimulatorThread.h"
#include "TestDevices.h"
#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/LineSettingTables.h"
#include "communication/LinkTiming.h"
#include "communication/Modbus.h"
#include "communication/ModbusFrame.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using Ccommunicationcontroller::ResultCode;

namespace {

using Cregisterslogiccontroller::GetCachedValue;
using Cregisterslogiccontroller::NoValue;
using Cregisterslogiccontroller::SetCachedValue;

// Runs a hook on every log line, so that a test can act at a given step of an operation.
class HookedLogSink : public LogSink {
public:
    std::function<void(const QString& entry)> onEntry;
    [[nodiscard]] LogPage VisiblePage() const override { return LogPage::Configuration; }
    void AppendToLog(const QString& entry) override {
        if (onEntry)
            onEntry(entry);
    }
    void ProcessPendingEvents() override {}
    void ShowMessage(const QString&) override {}
};

constexpr int BaudIndex = 7; // 115200 bit/s
const std::vector<std::pair<QString, uint16_t>> Registers = {
    {"ZERO", 10}, {"SPAN", 11}, {"DAMPING", 12}, {"UNIT", 13}};

RegisterIdentifications AllRegisters() {
    RegisterIdentifications list;
    for (const auto& entry : Registers)
        list.emplace_back(entry.first);
    return list;
}

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Ctranslationcontroller::LoadLanguageFiles();
        Clogcontroller::SetSink(&log);

        TestDeviceSpec spec;
        spec.registers.clear();
        for (const auto& [name, address] : Registers)
            spec.registers.push_back({name, address});
        spec.registers.push_back({"PASSWORD", 345});
        spec.passwordRegister = "PASSWORD";
        Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(spec));
    }
    void TearDown() override {
        Clogcontroller::SetSink(nullptr);
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }

    // A short timeout where no answer is to come, a long one where answers must never be late
    // on a loaded machine.
    static void UsePort(const QString& path, int timeoutMs) {
        ConnectionSettings settings;
        settings.portName = path;
        settings.baudIndex = BaudIndex;
        settings.dataBitsIndex = 3;
        settings.parityIndex = 2;
        settings.stopBits = 0;
        settings.timeout = timeoutMs;
        settings.slaveAddress = 1;
        Cconfigurationcontroller::SetConnectionSettings(settings);
    }

    // What the link's timing table allows for one request of a single register, all three
    // attempts together.
    static qint64 RequestLimitMs(int timeoutMs, uint16_t functionCode) {
        const uint32_t baud = *LineSettingTables::BaudRateForIndex(BaudIndex);
        const SerialReadTimeouts timeouts = LinkTiming::ReadTimeouts(baud, timeoutMs);
        const qint64 asked = qint64(ModbusFrame::ExpectedResponseLength(functionCode, 1)) +
                             qint64(ModbusRTUPort::EchoAllowance);
        return ModbusRTUPort::Attempts * (timeouts.perByteMs * asked + timeouts.constantMs);
    }
    // Never a race with the machine's load: only a hang (an operation that waits for ever, or
    // far beyond its timeouts) exceeds this.
    static qint64 Generous(qint64 limitMs) { return 2 * limitMs + 10000; }

    // The values the store holds before an operation that must not change them.
    static void StoreOldValues() {
        for (const auto& entry : Registers)
            SetCachedValue(entry.first, 7);
    }
    static void ExpectOldValuesStored() {
        for (const auto& entry : Registers)
            EXPECT_EQ(GetCachedValue(entry.first), 7) << entry.first.toStdString();
    }

    static QString S(StringsList::String id) { return Ctranslationcontroller::GetString(id); }

    HookedLogSink log;
};

// --- The device or the line misbehaves; the simulator runs in this process ------------------

class SimulatedFaultTest : public FaultInjectionTest {
protected:
    void SetUp() override {
        FaultInjectionTest::SetUp();
        ASSERT_TRUE(simulator.IsRunning()) << simulator.Error().toStdString();
        for (const auto& [name, address] : Registers)
            simulator.Device().SetRegister(address, uint16_t(100 + address));
        simulator.Device().SetRegister(345, 1234);
    }
    void SetFaults(const SimulatorFaults& faults) { simulator.Device().SetFaults(faults); }
    uint16_t OnDevice(int index) { return simulator.Device().Register(Registers[index].second); }

    SimulatorThread simulator;
};

TEST_F(SimulatedFaultTest, ASilentDeviceFailsEveryOperationAfterThreeAttemptsAndStoresNothing) {
    SimulatorFaults faults;
    faults.silent = true;
    SetFaults(faults);
    UsePort(simulator.PortPath(), 50);
    StoreOldValues();

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::RegisterNotRead);
    EXPECT_LT(clock.elapsed(), Generous(RequestLimitMs(50, 3)));
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(ModbusRTUPort::Attempts));

    clock.restart();
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {1, 2, 3, 4}),
              ResultCode::RegisterNotWritten);
    EXPECT_LT(clock.elapsed(), Generous(RequestLimitMs(50, 6)));
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(2 * ModbusRTUPort::Attempts));
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
    ExpectOldValuesStored();
    EXPECT_EQ(OnDevice(0), 110);
}

TEST_F(SimulatedFaultTest, AnEchoOfEveryRequestIsToleratedInBothDirections) {
    SimulatorFaults faults;
    faults.echo = true;
    SetFaults(faults);
    UsePort(simulator.PortPath(), 5000);

    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::Success);
    for (const auto& entry : Registers)
        EXPECT_EQ(GetCachedValue(entry.first), 100 + entry.second);
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {-1, 2, 3, 4}),
              ResultCode::Success);
    EXPECT_EQ(OnDevice(0), 0xFFFF);
    EXPECT_EQ(OnDevice(3), 4);
    EXPECT_EQ(GetCachedValue("ZERO"), -1);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 1234);
    // One request per register: no attempt was needed twice.
    EXPECT_EQ(simulator.Device().FrameCount(), 2 * Registers.size() + 1);
}

TEST_F(SimulatedFaultTest, ACorruptedCrcOnEveryReplyFailsAndStoresNothing) {
    SimulatorFaults faults;
    faults.corruptCrcEvery = 1;
    SetFaults(faults);
    UsePort(simulator.PortPath(), 5000);
    StoreOldValues();

    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::RegisterNotRead);
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(ModbusRTUPort::Attempts));
    // The device took the first write (its reply was spoilt), so that register is changed on
    // the device; the controller cannot know it and reports the write as failed.
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {1, 2, 3, 4}),
              ResultCode::RegisterNotWritten);
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(2 * ModbusRTUPort::Attempts));
    EXPECT_EQ(OnDevice(1), 111);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
    ExpectOldValuesStored();
}

TEST_F(SimulatedFaultTest, ACorruptedCrcOnOneReplyInThreeIsRepairedByTheNextAttempt) {
    SimulatorFaults faults;
    faults.corruptCrcEvery = 3;
    SetFaults(faults);
    UsePort(simulator.PortPath(), 5000);

    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::Success);
    for (const auto& entry : Registers)
        EXPECT_EQ(GetCachedValue(entry.first), 100 + entry.second);
    // Reply 3 was spoilt: four registers took five requests.
    EXPECT_EQ(simulator.Device().FrameCount(), 5u);

    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {21, 22, 23, 24}),
              ResultCode::Success);
    for (int i = 0; i < int(Registers.size()); ++i) {
        EXPECT_EQ(OnDevice(i), 21 + i);
        EXPECT_EQ(GetCachedValue(Registers[i].first), 21 + i);
    }
}

TEST_F(SimulatedFaultTest, RepliesLaterThanTheTimeoutFailAndStoreNothing) {
    // Far later than three attempts take, however slowly this machine runs.
    SimulatorFaults faults;
    faults.replyDelayMs = 20000;
    SetFaults(faults);
    UsePort(simulator.PortPath(), 20);
    StoreOldValues();

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::RegisterNotRead);
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {1, 2, 3, 4}),
              ResultCode::RegisterNotWritten);
    EXPECT_LT(clock.elapsed(), Generous(RequestLimitMs(20, 3) + RequestLimitMs(20, 6)));
    ExpectOldValuesStored();
    // The device, busy with its first late reply, has taken only the first request so far.
    ASSERT_TRUE(simulator.Device().WaitForFrames(1, std::chrono::milliseconds(10000)));
    const std::vector<uint8_t> first = simulator.Device().FramesReceived().front();
    EXPECT_EQ((first[2] << 8) | first[3], Registers[0].second);
}

TEST_F(SimulatedFaultTest, ADeviceThatFallsSilentHalfwayThroughAWriteListIsNotASuccess) {
    SimulatorFaults faults;
    faults.stopAfterRequests = 2;
    SetFaults(faults);
    // The first two answers must arrive however loaded the machine is: a long timeout, which
    // the silence then takes three times over.
    UsePort(simulator.PortPath(), 5000);
    // Known to be a clean line: the write needs no look at the echo first.
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.echo = 2;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    StoreOldValues();

    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {31, 32, 33, 34}),
              ResultCode::RegisterNotWritten);
    // The first two stay written in the device, the third was tried three times, the fourth
    // never sent; the store keeps what it held before.
    EXPECT_EQ(OnDevice(0), 31);
    EXPECT_EQ(OnDevice(1), 32);
    EXPECT_EQ(OnDevice(2), 112);
    EXPECT_EQ(OnDevice(3), 113);
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(2 + ModbusRTUPort::Attempts));
    ExpectOldValuesStored();

    // The same for a read list: the two registers read before the silence are not stored.
    SetFaults(faults);
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::RegisterNotRead);
    EXPECT_EQ(simulator.Device().FrameCount(), size_t(2 * (2 + ModbusRTUPort::Attempts)));
    ExpectOldValuesStored();
}

// --- The port itself goes away or is taken ---------------------------------------------------

// brevlo-sim as its own program: stopping it takes its pseudo-terminal away, as pulling a USB
// adapter does.
class VanishingPortTest : public FaultInjectionTest {
protected:
    void SetUp() override {
        FaultInjectionTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        simulatorProgram = std::make_unique<ChildProcess>(
            TestPaths::Bin("brevlo-sim"),
            QStringList({"--link", portPath, "--register", "10=110", "--register", "11=111",
                         "--register", "12=112"}));
        ASSERT_TRUE(simulatorProgram->Started());
        ASSERT_TRUE(simulatorProgram->ReadLine().has_value());
        UsePort(portPath, 5000);
    }

    // Stops the simulator when the log shows the request for the register with this mnemonic
    // about to be sent (LogReadingRegister or LogWritingRegister), and waits until it is gone.
    void VanishBefore(StringsList::String stringId, const QString& mnemonic) {
        log.onEntry = [this, stringId, mnemonic](const QString& entry) {
            if (!vanished && entry.contains(S(stringId) + mnemonic)) {
                vanished = true;
                simulatorProgram->Stop();
            }
        };
    }

    // The port is reached through a link of the simulator's own, which it takes away as it ends:
    // the terminal's number may be given to another test's terminal at once.
    QTemporaryDir folder;
    QString portPath = folder.filePath("port");
    std::unique_ptr<ChildProcess> simulatorProgram;
    bool vanished = false;
};

TEST_F(VanishingPortTest, APortThatVanishesDuringAReadEndsItAtOnceWithNothingStored) {
    StoreOldValues();
    VanishBefore(TextId::LogReadingRegister, "SPAN");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::RegisterNotRead);
    EXPECT_LT(clock.elapsed(), Generous(RequestLimitMs(5000, 3)));
    EXPECT_TRUE(vanished);
    ExpectOldValuesStored();
    // The next operation finds no port.
    EXPECT_FALSE(QFileInfo::exists(portPath));
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::PortNotOpened);
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {1, 2, 3, 4}),
              ResultCode::PortNotOpened);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
    ExpectOldValuesStored();
}

TEST_F(VanishingPortTest, APortThatVanishesDuringAWriteIsReportedAsAFailedWrite) {
    StoreOldValues();
    VanishBefore(TextId::LogWritingRegister, "DAMPING");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {41, 42, 43, 44}),
              ResultCode::RegisterNotWritten);
    EXPECT_LT(clock.elapsed(), Generous(RequestLimitMs(5000, 6)));
    EXPECT_TRUE(vanished);
    ExpectOldValuesStored();
}

TEST_F(SimulatedFaultTest, APortHeldByAnotherProgramIsNotOpenedAndNothingIsSent) {
    UsePort(simulator.PortPath(), 5000);
    StoreOldValues();
    {
        // The lock stays with the descriptor that sleep inherits, and goes when it ends.
        ChildProcess holder(QStringLiteral("sh"),
                            {"-c", "exec 9<>\"$1\" && flock 9 && echo held && exec sleep 600", "sh",
                             simulator.PortPath()});
        ASSERT_EQ(holder.ReadLine(), std::optional<QString>("held"));
        EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()),
                  ResultCode::PortNotOpened);
        EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(AllRegisters(), {1, 2, 3, 4}),
                  ResultCode::PortNotOpened);
        EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
        ExpectOldValuesStored();
        EXPECT_EQ(simulator.Device().FrameCount(), 0u);
    }
    // Once the other program has let go, the port serves again.
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(AllRegisters()), ResultCode::Success);
    EXPECT_EQ(GetCachedValue("ZERO"), 110);
}

} // namespace
