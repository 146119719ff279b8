// Our link against libmodbus as a device slower than TIMEOUT: behind an adapter that lets each
// answer through long after its request, every attempt times out before its answer comes, so
// answers arrive while later requests wait. A read answer names no register: whatever the
// timing, a read gives its own register's value or fails, never another's.
#include "EchoingAdapter.h"
#include "LibmodbusSlave.h"
#include "ResultPrinting.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr int SlaveAddress = 1;
constexpr int Baud115200 = 7;
constexpr int DataBits8 = 3;
constexpr int NoParity = 2;
constexpr int TimeoutMs = 100;
const std::vector<uint16_t> Table = {0x141E, 0x0021, 0x0300, 0x0BB8};

struct Slowness {
    int turnaroundMs;
    // Whether every read must succeed: up to 2.5 times TIMEOUT the link takes the late answers
    // and learns to wait; beyond that it may fail, but never gives a wrong value.
    bool allRead;
};

void PrintTo(const Slowness& slowness, std::ostream* out) {
    *out << slowness.turnaroundMs << " ms late";
}

class LibmodbusSlowerThanTimeout : public ::testing::TestWithParam<Slowness> {};

TEST_P(LibmodbusSlowerThanTimeout, EveryReadGivesItsOwnRegisterOrFails) {
    const Slowness slowness = GetParam();
    ModbusRTUPort::ForgetLearntLines();
    EchoingAdapter adapter(slowness.turnaroundMs);
    ASSERT_TRUE(adapter.IsValid());
    LibmodbusSlave slave(adapter.DeviceEnd(), SlaveAddress, 115200);
    ASSERT_TRUE(slave.IsConnected());
    std::copy(Table.begin(), Table.end(), slave.Tables()->tab_registers);
    slave.Start();

    // Two operations, each opening the port anew, as a screen read and a save do.
    int read = 0;
    for (int operation = 0; operation < 2; ++operation) {
        ModbusRTUPort link;
        ASSERT_EQ(link.Open(adapter.MasterEnd(), Baud115200, DataBits8, NoParity, 0, TimeoutMs),
                  ModbusRTUPort::OpenOutcome::Opened);
        for (uint16_t reg = 0; reg < uint16_t(Table.size()); ++reg) {
            uint16_t value = 0xFFFF;
            if (link.Request(SlaveAddress, 3, reg, 1, &value) != ModbusRTUPort::Outcome::Done)
                continue;
            ++read;
            EXPECT_EQ(value, Table[reg]) << "register " << reg << ", operation " << operation;
        }
        EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    }
    if (slowness.allRead) {
        EXPECT_EQ(read, static_cast<int>(2 * Table.size()));
    }
    slave.Stop();
}

INSTANTIATE_TEST_SUITE_P(Turnarounds, LibmodbusSlowerThanTimeout,
                         ::testing::Values(Slowness{130, true}, Slowness{180, true},
                                           Slowness{250, true}, Slowness{400, false},
                                           Slowness{700, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.turnaroundMs) + "ms";
                         });

} // namespace
