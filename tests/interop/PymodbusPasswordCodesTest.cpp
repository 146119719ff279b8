/*
 * Checks function codes 70 and 71 against a pymodbus slave, run by Python as a child process on
 * one end of a SocatPtyPair. Register 345 is preset to 1234 and 346 to 0. The sequence is a read
 * with 70, a write with 71, a read back with 70, and a read with code 3. Together they confirm
 * that both codes reach the same register.
 */
#include "ChildProcess.h"
#include "ResultPrinting.h"
#include "SocatPtyPair.h"
#include "TestPaths.h"
#include "communication/Modbus.h"

#include <gtest/gtest.h>

namespace {

// Codes 70 and 71 against an independent slave: pymodbus given the two codes as custom
// functions (libmodbus cannot frame them).
TEST(PymodbusSlave, PasswordCodesReadAndWriteRegister345) {
    SocatPtyPair pair;
    ASSERT_TRUE(pair.IsValid());
    ChildProcess slave("/usr/bin/python3",
                       {TestPaths::Source("tests/interop/password_codes_slave.py"), pair.SlaveEnd(),
                        "1", "345=1234", "346=0"});
    ASSERT_TRUE(slave.Started());
    // The slave prints "ready" once it serves; the 60 s limit leaves room for the interpreter to
    // start.
    const auto ready = slave.ReadLine(60000);
    ASSERT_TRUE(ready.has_value()) << "the pymodbus slave did not start";
    ASSERT_EQ(*ready, "ready");

    ModbusRTUPort link;
    ASSERT_EQ(link.Open(pair.MasterEnd(), 3, 3, 2, 0, 5000), ModbusRTUPort::OpenOutcome::Opened);
    uint16_t password = 0;
    ASSERT_EQ(link.Request(1, 70, 345, 1, &password), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(password, 1234);
    uint16_t next = 4321;
    ASSERT_EQ(link.Request(1, 71, 345, 1, &next), ModbusRTUPort::Outcome::Done);
    ASSERT_EQ(link.Request(1, 70, 345, 1, &password), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(password, 4321);
    // Code 3 sees the same register.
    uint16_t holding = 0;
    ASSERT_EQ(link.Request(1, 3, 345, 1, &holding), ModbusRTUPort::Outcome::Done);
    EXPECT_EQ(holding, 4321);
    EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
}

} // namespace
