/*
 * Checks our RTU link against a libmodbus slave across a SocatPtyPair. The slave's tables are
 * filled before Start() and read again only after Stop(), because the header allows touching them
 * only while the slave is not serving. In between, function codes 1 to 6 go through ModbusRTUPort.
 * A second port then asks a slave address that no one answers and expects a failure.
 */
#include "LibmodbusSlave.h"
#include "ResultPrinting.h"
#include "SocatPtyPair.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

TEST(LibmodbusSlave, CodesOneToSixReadAndWriteTheSlavesTables) {
    SocatPtyPair pair;
    ASSERT_TRUE(pair.IsValid());
    LibmodbusSlave slave(pair.SlaveEnd(), 17);
    ASSERT_TRUE(slave.IsConnected());
    modbus_mapping_t* tables = slave.Tables();
    // Read lowest bit first, the first eight coils give 1+4+8+64 = 0x4D and the ninth alone gives
    // 0x01, the two words checked below.
    const uint8_t coils[9] = {1, 0, 1, 1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 9; ++i)
        tables->tab_bits[10 + i] = coils[i];
    tables->tab_input_bits[3] = 1;
    tables->tab_registers[4] = 0xBEEF;
    tables->tab_registers[5] = 12;
    tables->tab_input_registers[6] = 0x8001;
    slave.Start();

    ModbusRTUPort link;
    ASSERT_EQ(link.Open(pair.MasterEnd(), 3, 3, 2, 0, 2000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t bits[2] = {};
    ASSERT_EQ(link.Request(17, 1, 10, 9, bits), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(bits[0], 0x4D); // coils 10..17, first coil in the lowest bit
    EXPECT_EQ(bits[1], 0x01);
    uint16_t input = 0;
    // Input bits 2 and 3 are 0 and 1, so the packed answer is binary 10, which is 0x02.
    ASSERT_EQ(link.Request(17, 2, 2, 2, &input), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(input, 0x02);
    uint16_t words[2] = {};
    ASSERT_EQ(link.Request(17, 3, 4, 2, words), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(words[0], 0xBEEF);
    EXPECT_EQ(words[1], 12);
    uint16_t inputRegister = 0;
    ASSERT_EQ(link.Request(17, 4, 6, 1, &inputRegister), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(inputRegister, 0x8001);
    // 0xFF00 is the Modbus value that switches a single coil on; coil 20 is checked only after
    // Stop().
    uint16_t on = 0xFF00;
    ASSERT_EQ(link.Request(17, 5, 20, 1, &on), ModbusRTUPort::Outcome::Done);
    uint16_t value = 4464;
    ASSERT_EQ(link.Request(17, 6, 7, 1, &value), ModbusRTUPort::Outcome::Done);
    uint16_t readBack = 0;
    ASSERT_EQ(link.Request(17, 3, 7, 1, &readBack), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(readBack, 4464);
    // Another slave address is not answered.
    ModbusRTUPort other;
    // The first port is closed before the second one opens the same master end.
    EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    ASSERT_EQ(other.Open(pair.MasterEnd(), 3, 3, 2, 0, 0), ModbusRTUPort::OpenOutcome::Opened);
    EXPECT_EQ(other.Request(18, 3, 4, 1, &readBack), ModbusRTUPort::Outcome::Failed);

    // Stop() joins the serving thread, which makes the tables safe to read below.
    slave.Stop();
    EXPECT_EQ(tables->tab_bits[20], 1);
    EXPECT_EQ(tables->tab_registers[7], 4464);
}

} // namespace
