#include "ChildProcess.h"
#include "ResultPrinting.h"
#include "TestPaths.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

// Modbus TCP against a second independent server: pymodbus's, beside libmodbus's. Reads (code 3)
// and writes (code 6) of the holding registers under unit 5, and the server's exception for an
// address it lacks.
TEST(PymodbusTcpServer, ReadsWritesAndExceptionsComeThroughAsOnTheWire) {
    ChildProcess server("/usr/bin/python3", {TestPaths::Source("tests/interop/tcp_server.py"), "5",
                                             "4=1234", "5=65535", "6=7"});
    ASSERT_TRUE(server.Started());
    const auto ready = server.ReadLine(60000);
    ASSERT_TRUE(ready.has_value()) << "the pymodbus server did not start";
    ASSERT_TRUE(ready->startsWith("ready ")) << ready->toStdString();
    const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(ready->mid(6));

    ModbusRTUPort link;
    ASSERT_EQ(link.Open(url, 7, 3, 2, 0, 2000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t words[3] = {};
    ASSERT_EQ(link.Request(5, 3, 4, 3, words), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(words[0], 1234);
    EXPECT_EQ(words[1], 65535);
    EXPECT_EQ(words[2], 7);

    uint16_t single = 4321;
    ASSERT_EQ(link.Request(5, 6, 4, 1, &single), ModbusRTUPort::Outcome::Done);
    uint16_t negative = 0x8000;
    ASSERT_EQ(link.Request(5, 6, 10, 1, &negative), ModbusRTUPort::Outcome::Done);
    uint16_t back[7] = {};
    ASSERT_EQ(link.Request(5, 3, 4, 7, back), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(back[0], 4321);
    EXPECT_EQ(back[1], 65535);
    EXPECT_EQ(back[6], 0x8000);

    // Register 150 is beyond the server's table: exception 2, named as such, and the
    // connection goes on serving.
    uint16_t beyond = 0;
    EXPECT_EQ(link.Request(5, 3, 150, 1, &beyond), ModbusRTUPort::Outcome::Failed);
    EXPECT_EQ(link.LastError(), ModbusRTUPort::LastErrorCode::ExceptionAnswer);
    EXPECT_EQ(link.ExceptionCode(), 2);
    uint16_t again = 0;
    ASSERT_EQ(link.Request(5, 3, 5, 1, &again), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(again, 65535);
    EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
}

} // namespace
