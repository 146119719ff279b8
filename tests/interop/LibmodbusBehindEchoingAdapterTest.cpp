// Our link against libmodbus as the device, behind a two-wire adapter that echoes every
// request and lets the answer through a turnaround after it. The echo is a copy of a write's
// request, and so is the write's answer: a write must be reported done only when the slave
// has answered it, never on the echo alone.
#include "EchoingAdapter.h"
#include "LibmodbusSlave.h"
#include "ResultPrinting.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using EchoMode = ModbusRTUPort::EchoMode;
using Result = ModbusRTUPort::Outcome;
using LastErrorCode = ModbusRTUPort::LastErrorCode;

struct Rate {
    int baudIndex;
    int baudRate;
};
const Rate Rates[] = {{3, 9600}, {5, 38400}, {7, 115200}};

constexpr int SlaveAddress = 17;
constexpr int TurnaroundMs = 3;
// Far beyond the turnaround and the slave's own delay, for a loaded machine.
constexpr int TimeoutMs = 500;
constexpr int DataBits8 = 3;
constexpr int NoParity = 2;
constexpr uint16_t WrittenAddress = 1;
constexpr uint16_t RefusedAddress = 2;
constexpr uint16_t LostAddress = 3;

using Case = std::tuple<Rate, EchoMode>;

void PrintTo(const Rate& rate, std::ostream* out) {
    *out << rate.baudRate << " bit/s";
}

class LibmodbusBehindEchoingAdapter : public ::testing::TestWithParam<Case> {};

TEST_P(LibmodbusBehindEchoingAdapter, ReadsGiveTheTableAndOnlyWritesTheSlaveTookAreDone) {
    const auto [rate, mode] = GetParam();
    // pts names come back from earlier tests; what Auto learnt about them must not carry over.
    ModbusRTUPort::ForgetLearntLines();
    EchoingAdapter adapter(TurnaroundMs);
    ASSERT_TRUE(adapter.IsValid());
    LibmodbusSlave slave(adapter.DeviceEnd(), SlaveAddress, rate.baudRate);
    ASSERT_TRUE(slave.IsConnected());
    modbus_mapping_t* tables = slave.Tables();
    uint16_t expected[5] = {0xBEEF, 12, 0x8001, 4464, 0};
    std::copy(std::begin(expected), std::end(expected), tables->tab_registers);
    slave.RefuseWritesTo(RefusedAddress);
    slave.Start();

    ModbusRTUPort link;
    link.SetEchoMode(mode);
    ASSERT_EQ(link.Open(adapter.MasterEnd(), rate.baudIndex, DataBits8, NoParity, 0, TimeoutMs),
              ModbusRTUPort::OpenOutcome::Opened);

    // First on the port, so that Auto has nothing learnt yet: only the echo comes back.
    adapter.SetDropRequests(true);
    uint16_t lost = 999;
    EXPECT_EQ(link.Request(SlaveAddress, 6, LostAddress, 1, &lost), Result::Failed);
    EXPECT_EQ(link.LastError(), LastErrorCode::NoOrShortResponse);
    EXPECT_EQ(link.LineEchoes(), std::optional<bool>(true));
    adapter.SetDropRequests(false);

    uint16_t value = 777;
    EXPECT_EQ(link.Request(SlaveAddress, 6, WrittenAddress, 1, &value), Result::Done);
    expected[WrittenAddress] = value;

    uint16_t refused = 555;
    EXPECT_EQ(link.Request(SlaveAddress, 6, RefusedAddress, 1, &refused), Result::Failed);
    EXPECT_EQ(link.LastError(), LastErrorCode::ExceptionAnswer);
    EXPECT_EQ(link.ExceptionCode(), MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);

    uint16_t words[5] = {};
    ASSERT_EQ(link.Request(SlaveAddress, 3, 0, 5, words), Result::Done);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(words[i], expected[i]) << "register " << i << " as read";
    EXPECT_EQ(link.Close(), Result::Done);

    slave.Stop();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tables->tab_registers[i], expected[i]) << "register " << i << " in the slave";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [rate, mode] = info.param;
    static const char* modes[] = {"Auto", "On", "Off"};
    return "Baud" + std::to_string(rate.baudRate) + "_Echo" + modes[int(mode)];
}

INSTANTIATE_TEST_SUITE_P(RatesAndEchoModes, LibmodbusBehindEchoingAdapter,
                         ::testing::Combine(::testing::ValuesIn(Rates),
                                            ::testing::Values(EchoMode::Auto, EchoMode::On)),
                         CaseName);

} // namespace
