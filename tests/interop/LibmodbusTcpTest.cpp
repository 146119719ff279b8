#include "LibmodbusTcpServer.h"
#include "ResultPrinting.h"
#include "communication/Modbus.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Our link on tcp:// against libmodbus's Modbus TCP server.
class LibmodbusTcpTest : public ::testing::Test {
protected:
    // Stops the test here when the server got no port; Url() would otherwise build an address
    // ending in :0.
    void SetUp() override {
        ASSERT_TRUE(server.IsListening());
        ModbusRTUPort::ForgetLearntLines();
    }
    QString Url(const char* scheme) const {
        return QString::fromLatin1(scheme) + QStringLiteral("127.0.0.1:") +
               QString::number(server.Port());
    }

    LibmodbusTcpServer server;
};

TEST_F(LibmodbusTcpTest, CodesOneToSixReadAndWriteTheServersTables) {
    modbus_mapping_t* tables = server.Tables();
    // Same pattern as the RTU test: read lowest bit first, coils 10..17 pack to 0x4D and coil 18
    // to 0x01.
    const uint8_t coils[9] = {1, 0, 1, 1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 9; ++i)
        tables->tab_bits[10 + i] = coils[i];
    tables->tab_input_bits[3] = 1;
    tables->tab_registers[4] = 0xBEEF;
    tables->tab_registers[5] = 12;
    tables->tab_input_registers[6] = 0x8001;
    server.Start();

    ModbusRTUPort link;
    ASSERT_EQ(link.Open(Url("tcp://"), 3, 3, 2, 0, 2000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t bits[2] = {};
    ASSERT_EQ(link.Request(17, 1, 10, 9, bits), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(bits[0], 0x4D); // coils 10..17, first coil in the lowest bit
    EXPECT_EQ(bits[1], 0x01);
    uint16_t input = 0;
    ASSERT_EQ(link.Request(17, 2, 2, 2, &input), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(input, 0x02);
    uint16_t words[2] = {};
    ASSERT_EQ(link.Request(17, 3, 4, 2, words), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(words[0], 0xBEEF);
    EXPECT_EQ(words[1], 12);
    uint16_t inputRegister = 0;
    ASSERT_EQ(link.Request(17, 4, 6, 1, &inputRegister), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(inputRegister, 0x8001);
    uint16_t on = 0xFF00;
    ASSERT_EQ(link.Request(17, 5, 20, 1, &on), ModbusRTUPort::Outcome::Done);
    uint16_t value = 4464;
    ASSERT_EQ(link.Request(17, 6, 7, 1, &value), ModbusRTUPort::Outcome::Done);
    // The link is closed before Stop(), and the tables are read only after Stop() has joined the
    // serving thread.
    EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    server.Stop();
    EXPECT_EQ(tables->tab_bits[20], 1);
    EXPECT_EQ(tables->tab_registers[7], 4464);
}

// A gateway without the device: exception 11 is the answer, at once and only once asked.
TEST_F(LibmodbusTcpTest, TheGatewaysTargetExceptionComesThroughAsSuch) {
    // Only unit 9 gets exception 0x0B; requests to other units still go to modbus_reply with the
    // same tables.
    server.AnswerAsGatewayWithoutUnit(9);
    server.Start();
    ModbusRTUPort link;
    ASSERT_EQ(link.Open(Url("tcp://"), 3, 3, 2, 0, 2000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t value = 0;
    EXPECT_EQ(link.Request(9, 3, 4, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(link.LastError(), ModbusRTUPort::LastErrorCode::ExceptionAnswer);
    EXPECT_EQ(link.ExceptionCode(), 0x0B);
    // The same connection goes on serving the units that are there.
    EXPECT_EQ(link.Request(1, 3, 4, 1, &value), ModbusRTUPort::Outcome::Done);
}

// RTU frames sent to a Modbus TCP server: its answer is recognised for what it is.
TEST_F(LibmodbusTcpTest, RtuOverTcpToAModbusTcpServerIsRecognised) {
    // No absent unit is set here, so a failure can come only from the framing mismatch.
    server.Start();
    ModbusRTUPort link;
    ASSERT_EQ(link.Open(Url("rtu+tcp://"), 3, 3, 2, 0, 2000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t value = 0;
    // The request fails instead of giving a value, and KindHint() then names what the answer
    // looked like.
    EXPECT_EQ(link.Request(1, 3, 4, 1, &value), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(link.LastError(), ModbusRTUPort::LastErrorCode::WrongPortKind);
    EXPECT_EQ(link.KindHint(), PortKindHint::LooksLikeModbusTcp);
}

} // namespace
