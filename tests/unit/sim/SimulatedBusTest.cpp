/*
 * Checks SimulatedBus, which hands each request to the devices it holds. Devices added with Add
 * queue at the bus's address, and only the first of them is connected. When that device takes a
 * new address through its address register, the next one in the queue joins. A device added with
 * AddAt answers at its own address, outside the queue. The fixture builds three queued devices,
 * tells them apart by register 0 (0x100, 0x101, 0x102) and makes register 20 stuck on the first.
 */
#include "sim/SimulatedBus.h"
#include "ScriptedSerialPort.h"

#include <gtest/gtest.h>

namespace {

// Three devices of a production bench at factory address 1, each taking its address through
// register 10; the first of them forgets writes to register 20.
class SimulatedBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int unit = 0; unit < 3; ++unit) {
            SimulatedDevice& device = bus.Add();
            device.SetAddressRegister(uint16_t{10});
            device.SetRegister(0, static_cast<uint16_t>(0x100 + unit));
        }
        SimulatorFaults faults;
        faults.stuckRegisters = {20};
        bus.Device(0).SetFaults(faults);
    }

    Bytes Reply(const char* requestWithoutCrc) {
        return bus.Handle(WithCrc(HexBytes(requestWithoutCrc))).reply;
    }

    SimulatedBus bus{1};
};

// Only the first queued device is on the bus; writing 7 to register 10 moves it to 7 and connects
// the second, which then answers at 1 with 0x0101.
TEST_F(SimulatedBusTest, TheNextDeviceIsConnectedWhenTheOneBeforeTakesItsAddress) {
    EXPECT_EQ(bus.Connected(), 1u);
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 01")), HexText(WithCrc(HexBytes("01 03 02 01 00"))));
    // The answer to the address write still comes from address 1.
    EXPECT_EQ(HexText(Reply("01 06 00 0A 00 07")), HexText(WithCrc(HexBytes("01 06 00 0A 00 07"))));
    EXPECT_EQ(bus.Connected(), 2u);
    EXPECT_EQ(HexText(Reply("07 03 00 00 00 01")), HexText(WithCrc(HexBytes("07 03 02 01 00"))));
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 01")), HexText(WithCrc(HexBytes("01 03 02 01 01"))));
    // 8 goes to the second device and 9 to the third; no fourth device exists, so the count stays
    // at 3 and address 1 is left empty.
    Reply("01 06 00 0A 00 08");
    Reply("01 06 00 0A 00 09");
    EXPECT_EQ(bus.Connected(), 3u);
    // Nobody is left at the factory address.
    EXPECT_TRUE(Reply("01 03 00 00 00 01").empty());
    EXPECT_EQ(HexText(Reply("09 03 00 00 00 01")), HexText(WithCrc(HexBytes("09 03 02 01 02"))));
}

TEST_F(SimulatedBusTest, AStuckRegisterAcknowledgesTheWriteAndKeepsItsValue) {
    bus.Device(0).SetRegister(20, 5);
    EXPECT_EQ(HexText(Reply("01 06 00 14 00 06")), HexText(WithCrc(HexBytes("01 06 00 14 00 06"))));
    EXPECT_EQ(bus.Device(0).Register(20), 5);
    // Once the first device has moved to 7, the write to address 1 reaches the second device,
    // which has no stuck register, so it keeps the 6.
    Reply("01 06 00 0A 00 07");
    Reply("01 06 00 14 00 06");
    EXPECT_EQ(bus.Device(1).Register(20), 6);
}

TEST_F(SimulatedBusTest, ADeviceAtItsOwnAddressAnswersBesideTheQueue) {
    SimulatedDevice& other = bus.AddAt(37);
    other.SetRegister(0, 0x200);
    EXPECT_EQ(HexText(Reply("25 03 00 00 00 01")), HexText(WithCrc(HexBytes("25 03 02 02 00"))));
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 01")), HexText(WithCrc(HexBytes("01 03 02 01 00"))));
    // AddAt leaves the queue alone, and address 38 (0x26) has no device at all.
    EXPECT_EQ(bus.Connected(), 1u);
    EXPECT_TRUE(Reply("26 03 00 00 00 01").empty());
}

} // namespace
