/*
 * Drives the communication controller's register reads and writes against a scripted line and a
 * simulated slave. Each test checks the return code, the values left in the register cache, the
 * frames sent and every log line. The fixture makes a test device current and seeds the
 * simulator's registers and unlock address. Each test then calls ReadRegisters, WriteRegisters or
 * the password reads, sometimes after injecting simulator faults or port failures. Sent() renders
 * each request as slave:function:address, so "5:3:10" is a function-3 read of register 10 at slave
 * 5.
 */
#include "ControllerFixture.h"
#include "ResultPrinting.h"
#include "foundation/TextId.h"

using Ccommunicationcontroller::ResultCode;

namespace {

using Cregisterslogiccontroller::GetCachedValue;
using Cregisterslogiccontroller::NoValue;

// Registers are given as name, address and an optional short name for the log. LABEL at -1 is a
// virtual register: it is kept in the cache but never sent. UNLOCK and PASSWORD, at 344 and 345,
// are the registers the password change writes.
TestDeviceSpec Transmitter() {
    TestDeviceSpec spec;
    spec.identification = DeviceIdentification(0x0A01, 1, 2, 5);
    spec.registers = {{"DEV_ID", 0},          {"FW_VER", 1},          {"HW_VER", 2},
                      {"SETPOINT", 10, "SP"}, {"OFFSET", 11, "OFS"},  {"LABEL", -1},
                      {"UNLOCK", 344},        {"PASSWORD", 345, "PW"}};
    spec.unlockRegister = "UNLOCK";
    spec.passwordRegister = "PASSWORD";
    return spec;
}

class ReadWriteTest : public ControllerTest {
protected:
    // The base SetUp must run first. The seeded values are the ones the tests read back: 42 in the
    // setpoint, 0xFFFE in the offset (read as -2), 1234 as the device's password and 344 as the
    // simulator's unlock register.
    void SetUp() override {
        ControllerTest::SetUp();
        Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(Transmitter()));
        device.SetRegister(10, 42);
        device.SetRegister(11, 0xFFFE);
        device.SetRegister(345, 1234);
        device.SetUnlockAddress(344);
    }
};

// Empty lists succeed at once and only log that there is nothing to do. The scripted line records
// no open or close.
TEST_F(ReadWriteTest, EmptyListsOpenNoPort) {
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters({}), ResultCode::Success);
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters({}, {}), ResultCode::Success);
    EXPECT_TRUE(line->events.isEmpty());
    EXPECT_EQ(log.lines,
              QStringList({"SEPARATOR", S(TextId::LogReading), S(TextId::LogReadListEmpty),
                           S(TextId::LogNothingToRead), "SEPARATOR", S(TextId::LogWriting),
                           S(TextId::LogWriteListEmpty), S(TextId::LogNothingToWrite)}));
}

// 0xFFFE in register 11 is stored as the signed word -2 (65534 - 65536). Each register gets its
// own function-3 request. Each is logged with its short name, then with the value and result code
// 0, and the port closes after the last one.
TEST_F(ReadWriteTest, ReadingStoresSignedWordsAndLogsEachStep) {
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT", "OFFSET"})),
              ResultCode::Success);
    EXPECT_EQ(GetCachedValue("SETPOINT"), 42);
    EXPECT_EQ(GetCachedValue("OFFSET"), -2);
    EXPECT_EQ(Sent(), QStringList({"5:3:10", "5:3:11"}));
    EXPECT_EQ(log.lines,
              QStringList({"SEPARATOR", S(TextId::LogReading), S(TextId::LogTakingSettings),
                           S(TextId::LogOpeningPort), S(TextId::LogSettingUpPort),
                           S(TextId::LogPortOpen), S(TextId::LogReadingRegister) + "SP",
                           S(TextId::LogValueRead) + "42. " + S(TextId::LogReadResult) + "0",
                           S(TextId::LogReadingRegister) + "OFS",
                           S(TextId::LogValueRead) + "-2. " + S(TextId::LogReadResult) + "0",
                           S(TextId::LogClosingPort), S(TextId::LogPortClosed),
                           S(TextId::LogReadingDone)}));
    EXPECT_FALSE(line->isOpen);
}

// Over a network port the log speaks of the connection and names it: there is no serial port
// to open or set up.
TEST_F(ReadWriteTest, OverANetworkPortTheLogSpeaksOfTheConnection) {
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = QStringLiteral("rtu+tcp://10.0.0.7:4001");
    Cconfigurationcontroller::SetConnectionSettings(settings);
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    // The connection texts carry a [PARAM] placeholder, which the log fills with the port name
    // from the settings.
    const auto named = [](StringsList::String id) {
        return S(id).replace(QStringLiteral("[PARAM]"), QStringLiteral("rtu+tcp://10.0.0.7:4001"));
    };
    EXPECT_EQ(log.lines,
              QStringList({"SEPARATOR", S(TextId::LogReading), S(TextId::LogTakingSettings),
                           named(TextId::LogConnecting), named(TextId::LogConnected),
                           S(TextId::LogReadingRegister) + "SP",
                           S(TextId::LogValueRead) + "42. " + S(TextId::LogReadResult) + "0",
                           named(TextId::LogDisconnecting), named(TextId::LogDisconnected),
                           S(TextId::LogReadingDone)}));
}

// With TRACE set the log also shows each request's frames, after the request, in hex.
TEST_F(ReadWriteTest, TheTraceSettingPutsTheFramesInTheLog) {
    Cconfigurationcontroller::SetTraceInLog(true);
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    // Trace lines carry " ms " before the frame. Everything after it is the direction word and the
    // frame in hex.
    QStringList frames;
    for (const QString& line : log.lines)
        if (line.contains(" ms "))
            frames << line.mid(line.indexOf(" ms ") + 4);
    // The request is a function-3 read of one register at 0x000A (10) from slave 5. The answer
    // carries 0x002A, the 42 seeded by the fixture, and each frame ends in two CRC bytes.
    EXPECT_EQ(frames, QStringList({"sent 05 03 00 0A 00 01 A5 8C", "recv 05 03 02 00 2A C8 5B"}));
    // Between the request's own lines, once it is over.
    const qsizetype before = log.lines.indexOf(S(TextId::LogReadingRegister) + "SP");
    // The offset of 3 covers the reading line, the sent frame and the received frame, then comes
    // the value line.
    EXPECT_EQ(log.lines.indexOf(S(TextId::LogValueRead) + "42. " + S(TextId::LogReadResult) + "0"),
              before + 3);
}

// The password travels in the frames of codes 70 and 71 and in the password register's own
// write: the trace in the log shows those frames with the password, and the CRC that would
// give a 16-bit password away, as "**", on a plain line, behind an echoing adapter and in
// spoilt answers alike.
TEST_F(ReadWriteTest, TheTraceNeverShowsThePassword) {
    Cconfigurationcontroller::SetTraceInLog(true);
    // Reading the password is function 0x46 (70) at slave 1 for register 0x0159 (345). The request
    // holds no secret and is shown whole, while the answer's bytes after its byte count are
    // masked.
    const QString read = "sent 01 46 01 59 00 01 98 2A";
    const QString answer = "recv 01 46 02 ** ** ** **";
    // A change is two function-71 writes at slave 1, to 344 and then 345, followed by the ordinary
    // function-6 write to 345 at slave 5. In each of these frames the value and the CRC are
    // masked.
    const QStringList change = {
        "sent 01 47 01 58 ** ** ** **", "recv 01 47 01 58 ** ** ** **", // unlock, old password
        "sent 01 47 01 59 ** ** ** **", "recv 01 47 01 59 ** ** ** **", // the new password
        "sent 05 06 01 59 ** ** ** **", "recv 05 06 01 59 ** ** ** **"};
    struct Case {
        const char* line;
        bool echo;
        int corruptCrcEvery;
        QStringList frames;
    };
    const Case cases[] = {
        {"plain", false, 0, QStringList{read, answer} + change},
        {"echoing", true, 0,
         QStringList{read, "echo 01 46 01 59 00 01 98 2A", answer, change[0],
                     "echo 01 47 01 58 ** ** ** **", change[1], change[2],
                     "echo 01 47 01 59 ** ** ** **", change[3], change[4],
                     "echo 05 06 01 59 ** ** ** **", change[5]}},
        // Every answer spoilt: the read is tried three times and the change never starts.
        {"spoilt CRC", false, 1, QStringList{read, answer, read, answer, read, answer}},
    };
    // Every case restores the device's and the settings' password to 1234 and clears the log. The
    // frames compared are therefore only this case's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        device.SetRegister(345, 1234);
        Cconfigurationcontroller::SetDevicePassword("1234");
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        // The settings' echo field and the simulator's echo fault are set together for the case.
        // With echo on, each request's copy appears as an echo line right after its sent frame.
        settings.echo = c.echo ? 1 : 2;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        SimulatorFaults faults;
        faults.echo = c.echo;
        faults.corruptCrcEvery = c.corruptCrcEvery;
        device.SetFaults(faults);
        log.lines.clear();

        // With every answer's CRC spoilt, the read fails after its three tries. No value comes
        // back, so the write is skipped.
        const bool readable = Ccommunicationcontroller::TryReadDevicePassword().has_value();
        EXPECT_EQ(readable, c.corruptCrcEvery == 0);
        if (readable) {
            ASSERT_EQ(
                Ccommunicationcontroller::WriteRegisters(IdentifierList({"PASSWORD"}), {4321}),
                ResultCode::Success);
        }
        QStringList frames;
        for (const QString& line : log.lines)
            if (line.contains(" ms "))
                frames << line.mid(line.indexOf(" ms ") + 4);
        EXPECT_EQ(frames, c.frames);
        // 1234 and 4321 as the frames carry them.
        for (const QString& line : log.lines)
            EXPECT_FALSE(line.contains("04 D2") || line.contains("10 E1")) << line.toStdString();
    }
}

// stopAfterRequests = 1 lets the device answer only the first request. The read of 11 is tried
// three times and DEV_ID is never requested. Even SETPOINT, read successfully, is left out of the
// cache.
TEST_F(ReadWriteTest, AFailedReadStoresNothingAndStopsTheList) {
    SimulatorFaults faults;
    faults.stopAfterRequests = 1;
    device.SetFaults(faults);
    EXPECT_EQ(
        Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT", "OFFSET", "DEV_ID"})),
        ResultCode::RegisterNotRead);
    EXPECT_EQ(GetCachedValue("SETPOINT"), NoValue);
    EXPECT_EQ(Sent(), QStringList({"5:3:10", "5:3:11", "5:3:11", "5:3:11"}));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2),
              QStringList({S(TextId::LogValueRead) + "0. " + S(TextId::LogReadResult) +
                               "1 (No answer from slave 5 at 9600 bit/s.)",
                           S(TextId::LogClosingPort)}));
    EXPECT_FALSE(line->isOpen);
}

// A watch reads every few milliseconds: within a session the port is opened once, not once a
// read. A failure still lets it go (the next read opens it afresh), other settings close it,
// and the end of the session closes it.
TEST_F(ReadWriteTest, APortSessionKeepsThePortOpenBetweenOperationsUntilAFailureOrItsEnd) {
    // These count the line's open and close events, so each step of the session can be checked.
    const auto opens = [this] { return line->events.count(QStringLiteral("open")); };
    const auto closes = [this] { return line->events.count(QStringLiteral("close")); };
    {
        // The session holds the port across the three reads and the write, giving one open and no
        // close.
        Ccommunicationcontroller::PortSession session;
        for (int read = 0; read < 3; ++read)
            ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
                      ResultCode::Success);
        ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET"}), {9}),
                  ResultCode::Success);
        EXPECT_EQ(opens(), 1);
        EXPECT_EQ(closes(), 0);
        EXPECT_TRUE(line->isOpen);

        SimulatorFaults faults;
        faults.silent = true;
        device.SetFaults(faults);
        // silent makes the slave answer nothing. The failed read closes the port even inside the
        // session, and the next read reopens it, which is the second open.
        EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
                  ResultCode::RegisterNotRead);
        EXPECT_FALSE(line->isOpen) << "a failure lets the port go";
        device.SetFaults(SimulatorFaults());
        ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
                  ResultCode::Success);
        EXPECT_EQ(opens(), 2);

        ConnectionSettings other = Cconfigurationcontroller::GetConnectionSettings();
        // A changed timeout no longer matches the settings the port was opened with. The next read
        // therefore closes it (the second close) and reopens it (the third open).
        other.timeout += 100;
        Cconfigurationcontroller::SetConnectionSettings(other);
        ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
                  ResultCode::Success);
        EXPECT_EQ(opens(), 3);
        EXPECT_EQ(closes(), 2) << "other settings: the port is opened again with them";
    }
    EXPECT_FALSE(line->isOpen) << "the session's end closes the port";
    // The three closes come from the silent failure, the settings change and the session's end.
    EXPECT_EQ(closes(), 3);
    // After the session each read opens and closes its own port, which is the fourth open.
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    EXPECT_EQ(opens(), 4);
    EXPECT_FALSE(line->isOpen) << "without a session each operation closes its port";
}

TEST_F(ReadWriteTest, ThePasswordRegisterIsReadFromTheSettingsNotTheDevice) {
    // PASSWORD is answered from the settings text "777", and LABEL, having no address, gets no
    // value. No frame is written, yet the port is still opened and closed.
    Cconfigurationcontroller::SetDevicePassword("777");
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"PASSWORD", "LABEL"})),
              ResultCode::Success);
    EXPECT_EQ(GetCachedValue("PASSWORD"), 777);
    EXPECT_EQ(GetCachedValue("LABEL"), NoValue);
    EXPECT_TRUE(line->written.empty());
    EXPECT_TRUE(line->events.contains("open"));
    EXPECT_TRUE(line->events.contains("close"));

    // No number to show: the register gets no value.
    for (const char* password : {"", "12a"}) {
        // Clearing the cache keeps an earlier value from passing the check. An empty or
        // non-numeric password leaves NoValue, while the call itself still succeeds.
        Cregisterslogiccontroller::ClearCachedValues();
        Cconfigurationcontroller::SetDevicePassword(password);
        EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"PASSWORD"})),
                  ResultCode::Success);
        EXPECT_EQ(GetCachedValue("PASSWORD"), NoValue) << password;
    }
}

TEST_F(ReadWriteTest, TheDescriptionChoosesTheReadAndWriteCommands) {
    TestDeviceSpec input = Transmitter();
    // The description's command pair (4, 6) replaces the read command. Even with
    // allowsMultipleRead, each register is read in its own request (5:4:10, then 5:4:11). Without
    // a pair the commands fall back to 3 for reads and 6 for writes.
    input.commands = std::make_pair(4, 6);
    input.allowsMultipleRead = true;
    Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(input));
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT", "OFFSET"})),
              ResultCode::Success);
    TestDeviceSpec plain = Transmitter();
    plain.commands.reset();
    Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(plain));
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT"}), {7}),
              ResultCode::Success);
    EXPECT_EQ(Sent(), QStringList({"5:4:10", "5:4:11", "5:3:10", "5:6:10"}));
}

TEST_F(ReadWriteTest, PortFailuresGiveCodesTwoAndThree) {
    // With openFails, both operations return PortNotOpened without sending a frame.
    // ReadDevicePassword returns 0 and nothing is cached.
    line->openFails = true;
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::PortNotOpened);
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT"}), {1}),
              ResultCode::PortNotOpened);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
    EXPECT_TRUE(line->written.empty());
    EXPECT_EQ(GetCachedValue("SETPOINT"), NoValue);

    line->openFails = false;
    // With closeFails, the exchanges succeed and their values are cached before the failing close
    // turns the result into PortNotClosed.
    line->closeFails = true;
    EXPECT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::PortNotClosed);
    EXPECT_EQ(GetCachedValue("SETPOINT"), 42) << "stored before the close";
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET"}), {9}),
              ResultCode::PortNotClosed);
    EXPECT_EQ(GetCachedValue("OFFSET"), 9);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
}

TEST_F(ReadWriteTest, WritingSendsEachValueAndStoresAllOnSuccess) {
    // Each value is sent as a 16-bit word: -32768 becomes 0x8000 and 65535 becomes 0xFFFF. LABEL
    // is skipped on the line, so only two function-6 requests go out. All three values are cached
    // once the list has succeeded.
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(
                  IdentifierList({"SETPOINT", "LABEL", "OFFSET"}), {-32768, 70000, 65535}),
              ResultCode::Success);
    EXPECT_EQ(device.Register(10), 0x8000);
    EXPECT_EQ(device.Register(11), 0xFFFF);
    EXPECT_EQ(Sent(), QStringList({"5:6:10", "5:6:11"}));
    // The virtual register is not sent, but its value is kept like the others.
    EXPECT_EQ(GetCachedValue("LABEL"), 70000);
    EXPECT_EQ(GetCachedValue("SETPOINT"), -32768);
    EXPECT_EQ(GetCachedValue("OFFSET"), 65535);
    // The first six log lines are the separator, the heading and the four port steps, so the first
    // register's lines start at index 6.
    EXPECT_EQ(
        log.lines.mid(6, 2),
        QStringList({S(TextId::LogWritingRegister) + "SP" + S(TextId::LogWithValue) + "-32768",
                     S(TextId::LogValueSent) + "-32768. " + S(TextId::LogWriteResult) + "0"}));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 3),
              QStringList({S(TextId::LogClosingPort), S(TextId::LogPortClosed),
                           S(TextId::LogWritingDone)}));
}

TEST_F(ReadWriteTest, ValuesARegisterCannotHoldAreRefusedBeforeAnythingIsSent) {
    // Each value lies outside -32768..65535, the range a 16-bit register accepts as signed or
    // unsigned. The whole list is checked before the port opens, so OFFSET's valid 1 is not sent
    // either.
    for (qint64 value : {qint64(70000), qint64(4294967296), qint64(-32769), qint64(65536)}) {
        EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET", "SETPOINT"}),
                                                           {1, value}),
                  ResultCode::RegisterNotWritten)
            << value;
    }
    // A list and a value array of different lengths are no write either.
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET", "SETPOINT"}), {1}),
              ResultCode::RegisterNotWritten);
    // No line event at all means the port was never opened. The device keeps 0xFFFE and the cache
    // stays empty.
    EXPECT_TRUE(line->events.isEmpty());
    EXPECT_EQ(device.Register(11), 0xFFFE);
    EXPECT_EQ(GetCachedValue("OFFSET"), NoValue);
}

TEST_F(ReadWriteTest, AFailedWriteKeepsEarlierWritesInTheDeviceButStoresNothing) {
    SimulatorFaults faults;
    faults.stopAfterRequests = 1;
    device.SetFaults(faults);
    // SETPOINT is written and kept by the device. OFFSET fails after three tries, DEV_ID is never
    // sent, and none of the three values reaches the cache.
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(
                  IdentifierList({"SETPOINT", "OFFSET", "DEV_ID"}), {3, 4, 5}),
              ResultCode::RegisterNotWritten);
    EXPECT_EQ(device.Register(10), 3);
    EXPECT_EQ(Sent(), QStringList({"5:6:10", "5:6:11", "5:6:11", "5:6:11"}));
    EXPECT_EQ(GetCachedValue("SETPOINT"), NoValue);
}

TEST_F(ReadWriteTest, ANewPasswordUnlocksChangesAndWritesThePasswordRegister) {
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"PASSWORD"}), {4321}),
              ResultCode::Success);
    // Unlock with the current password and change at slave 1, then the register's own write.
    EXPECT_EQ(Sent(), QStringList({"1:71:344", "1:71:345", "5:6:345"}));
    // The first frame unlocks with the current password: slave 1, function 0x47 (71), register
    // 0x0158 (344), value 0x04D2 (1234), followed by the CRC.
    EXPECT_EQ(HexText(line->written[0]), HexText(WithCrc(HexBytes("01 47 01 58 04 D2"))));
    EXPECT_EQ(device.Register(345), 4321);
    // Once the device has taken the new password, the settings text and the cache follow it.
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "4321");
    EXPECT_EQ(GetCachedValue("PASSWORD"), 4321);
    // The log says the register was written, never with which password.
    EXPECT_TRUE(
        log.lines.contains(S(TextId::LogWritingRegister) + "PW" + S(TextId::LogWithValue) + "****"))
        << log.lines.join('\n').toStdString();
    EXPECT_TRUE(
        log.lines.contains(S(TextId::LogValueSent) + "****. " + S(TextId::LogWriteResult) + "0"));
    // Neither the old nor the new password may appear on any line, because the log masks both as
    // ****.
    for (const QString& line : log.lines)
        EXPECT_FALSE(line.contains("4321") || line.contains("1234")) << line.toStdString();
}

TEST_F(ReadWriteTest, ThePasswordTextChangesOnceTheDeviceTookTheNewPassword) {
    // The device takes the two password frames, then falls silent.
    SimulatorFaults faults;
    // With two answered requests, both function-71 frames succeed and the function-6 write gets no
    // answer.
    faults.stopAfterRequests = 2;
    device.SetFaults(faults);
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"PASSWORD"}), {40000}),
              ResultCode::RegisterNotWritten);
    // The settings already follow the device: 40000 is taken as a signed 16-bit word, and 40000 -
    // 65536 = -25536.
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "-25536");
    // The store keeps what it had (the default password given when the device became current).
    EXPECT_EQ(GetCachedValue("PASSWORD"), 1234);
}

TEST_F(ReadWriteTest, AWrongOrMissingPasswordChangesNothing) {
    // 1111 is not the device's 1234, so the unlock fails. The device's register and the settings
    // text both stay as they were.
    Cconfigurationcontroller::SetDevicePassword("1111");
    EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"PASSWORD"}), {4321}),
              ResultCode::RegisterNotWritten);
    EXPECT_EQ(device.Register(345), 1234);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "1111");
    // Clearing lets the final check see only the frames of the calls below.
    line->written.clear();

    // An empty or non-numeric password refuses the whole list, SETPOINT included, before anything
    // is sent.
    for (const char* password : {"", "x1"}) {
        Cconfigurationcontroller::SetDevicePassword(password);
        EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT", "PASSWORD"}),
                                                           {1, 2}),
                  ResultCode::RegisterNotWritten);
    }
    // Nor can a description without an unlock register change the password.
    Cconfigurationcontroller::SetDevicePassword("1234");
    TestDeviceSpec noUnlock = Transmitter();
    noUnlock.unlockRegister.clear();
    Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(noUnlock));
    EXPECT_EQ(
        Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT", "PASSWORD"}), {1, 2}),
        ResultCode::RegisterNotWritten);
    EXPECT_TRUE(line->written.empty());
}

TEST_F(ReadWriteTest, ThePasswordIsReadAtSlaveOneAsASignedNumber) {
    // 0xFFFF comes back as -1, since the password is read as a signed word. The single request is
    // the function-70 read of 345 at slave 1, not at the settings' slave 5.
    device.SetRegister(345, 0xFFFF);
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), -1);
    ASSERT_EQ(line->written.size(), 1u);
    EXPECT_EQ(HexText(line->written[0]), "01 46 01 59 00 01 98 2A");
    SimulatorFaults faults;
    faults.silent = true;
    device.SetFaults(faults);
    // When the slave is silent, the password read reports 0.
    EXPECT_EQ(Ccommunicationcontroller::ReadDevicePassword(), 0);
}

} // namespace
