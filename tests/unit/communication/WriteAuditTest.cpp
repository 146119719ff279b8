#include "BrevloVersion.h"
#include "ControllerFixture.h"
#include "FileSizeLimit.h"
#include "ResultPrinting.h"
#include "TestFiles.h"
#include "records/AuditTrail.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

using Ccommunicationcontroller::ResultCode;

namespace {

TestDeviceSpec Transmitter() {
    TestDeviceSpec spec;
    spec.identification = DeviceIdentification(0x0A01, 1, 2, 5);
    spec.registers = {{"DEV_ID", 0},          {"FW_VER", 1},         {"HW_VER", 2},
                      {"SETPOINT", 10, "SP"}, {"OFFSET", 11, "OFS"}, {"UNLOCK", 344},
                      {"PASSWORD", 345, "PW"}};
    spec.unlockRegister = "UNLOCK";
    spec.passwordRegister = "PASSWORD";
    return spec;
}

// One line of the trail, split into its fields (none of these hold a comma or a quote).
struct AuditLine {
    QStringList fields;
    [[nodiscard]] QString Field(int column) const { return fields.value(column); }
    [[nodiscard]] QString Register() const { return Field(7); }
    [[nodiscard]] QString OldText() const { return Field(8); }
    [[nodiscard]] QString OldRaw() const { return Field(9); }
    [[nodiscard]] QString NewText() const { return Field(10); }
    [[nodiscard]] QString NewRaw() const { return Field(11); }
    [[nodiscard]] QString Result() const { return Field(12); }
};

// The writes of the communication controller against a scripted line, each recorded into an
// audit trail of the test's own (a default.ini in a folder of its own names the operator).
class WriteAuditTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ApplicationFolder::SetOverride(folder.path());
        TestFiles::Write(folder.filePath("default.ini"), "[INTERFACE]\nOPERATOR=R. Lima\n");
        Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(Transmitter()));
        device.SetRegister(10, 42);
        device.SetRegister(11, 7);
        device.SetRegister(345, 1234);
        device.SetUnlockAddress(344);
        AuditTrail::TakeFailure();
    }

    // The lines after the header; every line must be whole and of 13 fields.
    std::vector<AuditLine> Lines() const {
        const QByteArray content = TestFiles::Read(trail);
        EXPECT_TRUE(content.isEmpty() || content.endsWith('\n'));
        QList<QByteArray> rows = content.split('\n');
        rows.removeLast();
        std::vector<AuditLine> lines;
        for (int i = 1; i < rows.size(); ++i) {
            AuditLine line{QString::fromUtf8(rows[i]).split(',')};
            EXPECT_EQ(line.fields.size(), 13) << rows[i].toStdString();
            lines.push_back(line);
        }
        return lines;
    }

    QTemporaryDir folder;
    const QString trail = folder.filePath("audit.csv");
};

TEST_F(WriteAuditTest, EachRegisterWrittenGetsOneLineWithTheValueReadBeforeIt) {
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    ASSERT_EQ(
        Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT", "OFFSET"}), {8, 9}),
        ResultCode::Success);
    ASSERT_EQ(TestFiles::Read(trail).left(TestFiles::Read(trail).indexOf('\n') + 1),
              AuditTrail::Header());
    std::vector<AuditLine> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const QRegularExpression utcWithMilliseconds(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));
    for (const AuditLine& line : lines) {
        EXPECT_TRUE(utcWithMilliseconds.match(line.Field(0)).hasMatch())
            << line.Field(0).toStdString();
        EXPECT_EQ(
            line.fields.mid(1, 7).join('|'),
            QStringList({"R. Lima", QStringLiteral(BREVLO_VERSION), "ttyTEST", "5",
                         Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName(),
                         "", line.Register()})
                .join('|'));
        EXPECT_EQ(line.Result(), "done");
    }
    // Read before: its old value. Never read: none.
    EXPECT_EQ(lines[0].fields.mid(7, 5).join('|'), "SETPOINT|42|42|8|8");
    EXPECT_EQ(lines[1].fields.mid(7, 5).join('|'), "OFFSET|||9|9");

    // What was written is what the device holds; a value the store holds for another reason
    // (typed, or from a file) is not.
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT"}), {11}),
              ResultCode::Success);
    Cregisterslogiccontroller::SetCachedValue("OFFSET", 100);
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET"}), {12}),
              ResultCode::Success);
    // Another device, or a unit of a batch, holds nothing known.
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"SETPOINT"})),
              ResultCode::Success);
    Ccommunicationcontroller::ForgetKnownValues(IdentifierList({"SETPOINT"}));
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT"}), {13}),
              ResultCode::Success);
    ASSERT_EQ(Ccommunicationcontroller::ReadRegisters(IdentifierList({"OFFSET"})),
              ResultCode::Success);
    Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(Transmitter()));
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET"}), {14}),
              ResultCode::Success);
    lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].fields.mid(7, 5).join('|'), "SETPOINT|8|8|11|11");
    EXPECT_EQ(lines[3].fields.mid(7, 5).join('|'), "OFFSET|||12|12");
    EXPECT_EQ(lines[4].fields.mid(7, 5).join('|'), "SETPOINT|||13|13");
    EXPECT_EQ(lines[5].fields.mid(7, 5).join('|'), "OFFSET|||14|14");
    EXPECT_TRUE(AuditTrail::TakeFailure().isEmpty());
}

// The device password is in no line: neither the one presented nor the new one.
TEST_F(WriteAuditTest, APasswordChangeIsRecordedMasked) {
    Cconfigurationcontroller::SetDevicePassword("1234");
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"PASSWORD"}), {4321}),
              ResultCode::Success);
    const std::vector<AuditLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].fields.mid(7).join('|'), "PASSWORD|****|****|****|****|done");
    const QByteArray content = TestFiles::Read(trail);
    EXPECT_FALSE(content.contains("1234") || content.contains("4321")) << content.toStdString();
}

// A write that fails ends the loop: the register it failed on gets its line with why, the
// registers after it get none (they were not sent).
TEST_F(WriteAuditTest, AFailedWriteIsRecordedWithItsResult) {
    struct Case {
        const char* name;
        SimulatorFaults faults;
        const char* result;
    };
    SimulatorFaults refused;
    refused.refuseWritesCode = 3;
    SimulatorFaults silent;
    silent.silent = true;
    SimulatorFaults spoilt;
    spoilt.corruptCrcEvery = 1;
    for (const Case& c :
         {Case{"refused", refused, "refused with exception 3"}, Case{"silent", silent, "no answer"},
          Case{"spoilt", spoilt, "not verified"}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(trail);
        device.SetFaults(c.faults);
        EXPECT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT", "OFFSET"}),
                                                           {1, 2}),
                  ResultCode::RegisterNotWritten);
        const std::vector<AuditLine> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Register(), "SETPOINT");
        EXPECT_EQ(lines[0].NewRaw(), "1");
        EXPECT_EQ(lines[0].Result(), c.result);
    }
}

// A full disk: the write stands and the user hears of the lost line with the system's reason;
// the trail keeps what it held, without a part of the line.
TEST_F(WriteAuditTest, AFullDiskLeavesTheTrailAsItWasAndIsReported) {
    ASSERT_EQ(Ccommunicationcontroller::WriteRegisters(IdentifierList({"OFFSET"}), {3}),
              ResultCode::Success);
    const QByteArray before = TestFiles::Read(trail);
    ASSERT_FALSE(before.isEmpty());
    for (const rlim_t room : {rlim_t(0), rlim_t(20)}) {
        SCOPED_TRACE(room);
        ResultCode code;
        {
            const FileSizeLimit limit(rlim_t(before.size()) + room);
            ASSERT_TRUE(limit.Active());
            code = Ccommunicationcontroller::WriteRegisters(IdentifierList({"SETPOINT"}), {77});
        }
        EXPECT_EQ(code, ResultCode::Success);
        EXPECT_EQ(device.Register(10), 77);
        EXPECT_EQ(TestFiles::Read(trail), before);
        const QString failure = AuditTrail::TakeFailure();
        EXPECT_TRUE(failure.contains(trail)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << failure.toStdString();
        EXPECT_TRUE(AuditTrail::TakeFailure().isEmpty()) << "told once";
    }
}

} // namespace
