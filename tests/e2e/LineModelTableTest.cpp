// Reads and writes over the lines a commissioning engineer meets: a clean line or a two-wire
// adapter that echoes every request, a device that turns the bus round at once or some
// milliseconds after the request, and a device that carries a write out, refuses it with an
// exception or never gets it. The simulated device answers at the rate the line is set to.
// Whatever the line, a read gives the device's values and a write is reported done only when
// the device holds the value.
#include "ResultPrinting.h"
#include "SimulatorThread.h"
#include "TestDevices.h"
#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/Modbus.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "logic/Cregisterslogiccontroller.h"

#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

using Ccommunicationcontroller::ResultCode;

namespace {

using Cregisterslogiccontroller::GetCachedValue;

enum class Echo { None, Adapter };
enum class WriteAnswer { Value, Exception, None };

struct Rate {
    int baudIndex;
    const char* name;
};
const Rate Rates[] = {{3, "9600"}, {5, "38400"}, {7, "115200"}};

constexpr uint16_t SpanAddress = 11;
constexpr uint16_t DampingAddress = 12;
constexpr uint16_t OldDamping = 20;
constexpr int NewDamping = 7;
// Covers the slowest turnaround here with room for a loaded machine.
constexpr int TimeoutMs = 100;

using Case = std::tuple<Rate, Echo, int, WriteAnswer>;

// Readable parameters in the test's listing.
void PrintTo(const Rate& rate, std::ostream* out) {
    *out << rate.name << " bit/s";
}
void PrintTo(Echo echo, std::ostream* out) {
    *out << (echo == Echo::Adapter ? "echo" : "no echo");
}
void PrintTo(WriteAnswer answer, std::ostream* out) {
    static const char* names[] = {"value", "exception", "no answer"};
    *out << names[int(answer)];
}

class LineModelTableTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Ctranslationcontroller::LoadLanguageFiles();
        TestDeviceSpec spec;
        spec.registers = {{"SPAN", SpanAddress}, {"DAMPING", DampingAddress}};
        Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(spec));
        ASSERT_TRUE(simulator.IsRunning()) << simulator.Error().toStdString();
    }
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }

    SimulatorThread simulator{1, SimulatorServer::PaceAtLineRate};
};

TEST_P(LineModelTableTest, ReadsGiveTheDevicesValuesAndWritesAreDoneOnlyWhenDone) {
    const auto [rate, echo, turnaroundMs, answer] = GetParam();
    SimulatedDevice& device = simulator.Device();
    device.SetRegister(SpanAddress, 30);
    device.SetRegister(DampingAddress, OldDamping);
    SimulatorFaults faults;
    faults.echo = echo == Echo::Adapter;
    faults.turnaroundMs = turnaroundMs;
    faults.refuseWritesCode = answer == WriteAnswer::Exception ? 2 : 0;
    faults.dropWrites = answer == WriteAnswer::None;
    device.SetFaults(faults);

    ConnectionSettings settings;
    settings.portName = simulator.PortPath();
    settings.baudIndex = rate.baudIndex;
    settings.dataBitsIndex = 3;
    settings.parityIndex = 2;
    settings.timeout = TimeoutMs;
    settings.slaveAddress = 1;
    Cconfigurationcontroller::SetConnectionSettings(settings);

    // The reads that come before every write: one request each, the device's own values.
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(
                  {RegisterIdentification("SPAN"), RegisterIdentification("DAMPING")}),
              ResultCode::Success);
    EXPECT_EQ(GetCachedValue("SPAN"), 30);
    EXPECT_EQ(GetCachedValue("DAMPING"), OldDamping);
    EXPECT_EQ(device.FrameCount(), 2u);

    device.ClearFrames();
    const ResultCode code =
        Ccommunicationcontroller::WriteRegisters({RegisterIdentification("DAMPING")}, {NewDamping});
    const bool carriedOut = answer == WriteAnswer::Value;
    EXPECT_EQ(code, carriedOut ? ResultCode::Success : ResultCode::RegisterNotWritten);
    EXPECT_EQ(device.Register(DampingAddress), carriedOut ? NewDamping : OldDamping);
    EXPECT_EQ(GetCachedValue("DAMPING"), carriedOut ? NewDamping : OldDamping);
    // A refusal is final; a write that was never answered is tried three times.
    EXPECT_EQ(device.FrameCount(),
              answer == WriteAnswer::None ? size_t(ModbusRTUPort::Attempts) : 1u);
    // Never a success for a write that did not happen.
    if (code == ResultCode::Success) {
        EXPECT_EQ(device.Register(DampingAddress), NewDamping);
    }
    if (answer == WriteAnswer::Exception) {
        EXPECT_EQ(Ccommunicationcontroller::LastFailure().exceptionCode, 2);
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [rate, echo, turnaroundMs, answer] = info.param;
    static const char* answers[] = {"Value", "Exception", "NoAnswer"};
    return std::string("At") + rate.name + (echo == Echo::Adapter ? "Echoed" : "Clean") +
           "Turnaround" + std::to_string(turnaroundMs) + "ms" + answers[int(answer)];
}

INSTANTIATE_TEST_SUITE_P(Lines, LineModelTableTest,
                         ::testing::Combine(::testing::ValuesIn(Rates),
                                            ::testing::Values(Echo::None, Echo::Adapter),
                                            ::testing::Values(0, 3, 20),
                                            ::testing::Values(WriteAnswer::Value,
                                                              WriteAnswer::Exception,
                                                              WriteAnswer::None)),
                         CaseName);

} // namespace
