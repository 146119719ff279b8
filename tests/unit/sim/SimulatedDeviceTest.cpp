/*
 * Drives one SimulatedDevice at slave 1 with Modbus RTU frames and compares its replies byte for
 * byte with frames built the same way through WithCrc. It covers reads, writes, exception replies,
 * frames for other slaves and broadcasts, and the password lock behind an unlock register. The
 * fault switches for echo, delay, silence, spoilt CRCs and stopping are checked too, along with
 * registers whose value comes from a function.
 */
#include "sim/SimulatedDevice.h"
#include "ScriptedSerialPort.h"
#include "communication/ModbusCrc.h"

#include <gtest/gtest.h>

namespace {

class SimulatedDeviceTest : public ::testing::Test {
protected:
    SimulatedDevice device{1};

    Bytes Reply(const char* requestWithoutCrc) {
        return device.Handle(WithCrc(HexBytes(requestWithoutCrc))).reply;
    }
};

TEST_F(SimulatedDeviceTest, ReadCodesAnswerFromTheRegisterMap) {
    device.SetRegister(0, 0x1234);
    device.SetRegister(1, 0xFFFF);
    device.SetRegister(345, 1234);
    // Two registers from 0 give a byte count of 4 and each value high byte first. Code 04 reads
    // the same map, and code 0x46 reads 0x159 (345) as 1234 = 0x04D2.
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 02")),
              HexText(WithCrc(HexBytes("01 03 04 12 34 FF FF"))));
    EXPECT_EQ(HexText(Reply("01 04 00 01 00 01")), HexText(WithCrc(HexBytes("01 04 02 FF FF"))));
    EXPECT_EQ(HexText(Reply("01 46 01 59 00 01")), HexText(WithCrc(HexBytes("01 46 02 04 D2"))));
    // Bits: register a is bit a, set when non-zero; 9 bits take two bytes.
    device.SetRegister(8, 5);
    // Nine bits from 0 take registers 0 to 8. Registers 0 and 1 hold 0x1234 and 0xFFFF, so bits 0
    // and 1 make the first byte 0x03. Registers 2 to 7 are zero, and register 8 holds 5, so bit 8
    // makes the second byte 0x01.
    EXPECT_EQ(HexText(Reply("01 01 00 00 00 09")), HexText(WithCrc(HexBytes("01 01 02 03 01"))));
    EXPECT_EQ(HexText(Reply("01 02 00 01 00 01")), HexText(WithCrc(HexBytes("01 02 01 01"))));
}

TEST_F(SimulatedDeviceTest, WriteCodesStoreAndEchoTheRequest) {
    const Bytes write = WithCrc(HexBytes("01 06 00 0A 80 01"));
    // Code 06 stores 0x8001 in 10 and echoes the request. Code 05 with FF00 stores 1 in 11, and
    // code 0x47 stores 7 in 12 the way 06 does.
    EXPECT_EQ(device.Handle(write).reply, write);
    EXPECT_EQ(device.Register(10), 0x8001);
    const Bytes coilOn = WithCrc(HexBytes("01 05 00 0B FF 00"));
    EXPECT_EQ(device.Handle(coilOn).reply, coilOn);
    EXPECT_EQ(device.Register(11), 1);
    const Bytes other = WithCrc(HexBytes("01 47 00 0C 00 07"));
    EXPECT_EQ(device.Handle(other).reply, other);
    EXPECT_EQ(device.Register(12), 7);
}

TEST_F(SimulatedDeviceTest, BadRequestsGetExceptions) {
    // A quantity of 0 gets exception 03, and a start of 0xFFFF with 2 registers runs off the map
    // and gets 02. A coil value other than FF00 gets 03, and code 0x10 is refused with 01 even
    // though the frame itself is well formed.
    EXPECT_EQ(HexText(Reply("01 03 00 00 00 00")), HexText(WithCrc(HexBytes("01 83 03"))));
    EXPECT_EQ(HexText(Reply("01 03 FF FF 00 02")), HexText(WithCrc(HexBytes("01 83 02"))));
    EXPECT_EQ(HexText(Reply("01 05 00 00 12 34")), HexText(WithCrc(HexBytes("01 85 03"))));
    EXPECT_EQ(HexText(Reply("01 10 00 01 00 01 02 00 05")), HexText(WithCrc(HexBytes("01 90 01"))));
}

TEST_F(SimulatedDeviceTest, OtherSlavesAreIgnoredAndBroadcastsCarriedOutSilently) {
    // Slave 2 is ignored and slave 0 is a broadcast, stored without a reply; both frames are
    // counted although neither is answered.
    EXPECT_TRUE(Reply("02 03 00 00 00 01").empty());
    EXPECT_TRUE(Reply("00 06 00 05 00 2A").empty());
    EXPECT_EQ(device.Register(5), 42);
    EXPECT_EQ(device.FrameCount(), 2u);
    device.SetSlaveAddress(2);
    EXPECT_FALSE(Reply("02 03 00 00 00 01").empty());
}

TEST_F(SimulatedDeviceTest, ThePasswordChangesOnlyAfterTheUnlockRegisterGotIt) {
    device.SetRegister(SimulatedDevice::PasswordAddress, 1000);
    device.SetUnlockAddress(350);
    // With an unlock address set, writing register 345 is refused with exception 04 and the old
    // value stays.
    EXPECT_EQ(HexText(Reply("01 47 01 59 00 07")), HexText(WithCrc(HexBytes("01 C7 04"))));
    EXPECT_EQ(device.Register(345), 1000);
    // A wrong password is taken (echoed) but unlocks nothing.
    EXPECT_FALSE(Reply("01 47 01 5E 00 01").empty());
    EXPECT_FALSE(device.IsUnlocked());
    // 0x03E8 is 1000, the stored password, so writing it to the unlock address 350 (0x15E) unlocks
    // the device.
    Reply("01 47 01 5E 03 E8");
    EXPECT_TRUE(device.IsUnlocked());
    const Bytes change = WithCrc(HexBytes("01 47 01 59 00 07"));
    EXPECT_EQ(device.Handle(change).reply, change);
    EXPECT_EQ(device.Register(345), 7);
}

TEST_F(SimulatedDeviceTest, FaultSwitches) {
    const Bytes read = WithCrc(HexBytes("01 03 00 00 00 01"));
    SimulatorFaults faults;
    faults.echo = true;
    faults.replyDelayMs = 25;
    device.SetFaults(faults);
    // With echo on, the request comes back in the echo field beside the reply: 7 bytes of slave,
    // code, count, one register and CRC. The delay is handed to the caller rather than waited out.
    SimulatorAnswer answer = device.Handle(read);
    EXPECT_EQ(answer.echo, read);
    EXPECT_EQ(answer.delayMs, 25);
    EXPECT_EQ(answer.reply.size(), 7u);

    faults = SimulatorFaults();
    faults.silent = true;
    faults.echo = true;
    device.SetFaults(faults);
    answer = device.Handle(read);
    EXPECT_EQ(answer.echo, read) << "the adapter echoes even for a silent device";
    EXPECT_TRUE(answer.reply.empty());

    faults = SimulatorFaults();
    // With a period of 3, the third and sixth replies carry a spoilt CRC and the others stay
    // intact.
    faults.corruptCrcEvery = 3;
    device.SetFaults(faults);
    std::vector<bool> intact;
    for (int i = 0; i < 6; ++i) {
        const Bytes reply = device.Handle(read).reply;
        intact.push_back(ModbusCrc::FrameIsIntact(reply.data(), reply.size()));
    }
    EXPECT_EQ(intact, std::vector<bool>({true, true, false, true, true, false}));

    faults = SimulatorFaults();
    faults.stopAfterRequests = 2;
    device.SetFaults(faults);
    EXPECT_FALSE(device.Handle(read).reply.empty());
    EXPECT_FALSE(device.Handle(read).reply.empty());
    EXPECT_TRUE(device.Handle(read).reply.empty());
    // The count runs across every SetFaults in this test: 1 echoed, 1 silent, 6 for the CRC period
    // and 3 for stopping make 11. It includes frames left unanswered and is never reset.
    EXPECT_EQ(device.FrameCount(), 11u);
}

TEST_F(SimulatedDeviceTest, MovingRegistersFollowTheirSourceAndRefuseWrites) {
    // The function's result is read back for register 20, a write to it is refused with exception
    // 02, and Registers() shows the moving value too.
    device.SetMovingRegister(20, [](std::chrono::steady_clock::duration) { return 777; });
    EXPECT_EQ(device.Register(20), 777);
    EXPECT_EQ(HexText(Reply("01 06 00 14 00 01")), HexText(WithCrc(HexBytes("01 86 02"))));
    EXPECT_EQ(device.Registers().at(20), 777);
}

} // namespace
