#include "records/BatchReport.h"

#include "FileSizeLimit.h"
#include "TestDevices.h"
#include "TestFiles.h"

#include "foundation/Cconfigurationcontroller.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QByteArray Header = "time,port,file,file sha256,model,identifier,version,hardware,firmware,"
                          "address,serial,register,expected,expected text,read,read text,result\n";

class BatchReportTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString path = folder.filePath("batch.csv");

    void TearDown() override { Cconfigurationcontroller::SetCurrentDevice(Device()); }

    // A PT-300 at address 12 that took two registers; the time is local to a bench two hours
    // east of UTC.
    static BatchReport::Unit Unit(int address) {
        BatchReport::Unit unit;
        unit.time = QDateTime(QDate(2026, 12, 13), QTime(10, 42, 46), QTimeZone(7200));
        unit.port = "/dev/ttyUSB0";
        unit.file = "/benches/line 1/golden, v2.cfg";
        unit.fileSha256 = "ab12";
        unit.model = "PT-300";
        unit.identification = DeviceIdentification(0x0300, 1, 2, 0x0105);
        unit.address = address;
        unit.serial = "SN 125671";
        unit.rows = {{"DAMPING", 20, "2.0 s", 20, "2.0 s", "match"},
                     {"ALARM_LEVEL", 1, "High", 0, "Low", "mismatch"}};
        return unit;
    }
};

// The layout of a unit's lines: UTC time, quoting where a field holds a comma, the
// identification as the device search prints it, one line per register and per failure.
TEST_F(BatchReportTest, AUnitsLinesFollowTheHeaderOnlyInANewFile) {
    ASSERT_TRUE(BatchReport::Append(path, Unit(12)).ok);
    BatchReport::Unit failed = Unit(13);
    failed.model.clear();
    failed.identification = DeviceIdentification();
    failed.serial.clear();
    failed.rows.clear();
    failed.failures = {"No communication"};
    ASSERT_TRUE(BatchReport::Append(path, failed).ok);
    const QByteArray where = "2026-12-13T08:42:46Z,/dev/ttyUSB0,\"/benches/line 1/golden, v2.cfg\","
                             "ab12,";
    EXPECT_EQ(TestFiles::Read(path).toStdString(),
              (Header + where +
               "PT-300,0x0300,1,2,0x0105,12,SN 125671,DAMPING,20,2.0 s,20,2.0 s,match\n" + where +
               "PT-300,0x0300,1,2,0x0105,12,SN 125671,ALARM_LEVEL,1,High,0,Low,mismatch\n" + where +
               ",,,,,13,,,,,,,No communication\n")
                  .toStdString());
}

// Whatever a caller passes, the password register's values never reach the file.
TEST_F(BatchReportTest, ThePasswordRegistersValuesAreNeverWritten) {
    TestDeviceSpec spec;
    spec.identification = DeviceIdentification(0x0300, 1, 2, 0x0105);
    spec.registers.push_back({"PASSWORD", 9});
    spec.passwordRegister = "PASSWORD";
    Cconfigurationcontroller::SetCurrentDevice(MakeTestDevice(spec));
    BatchReport::Unit unit = Unit(12);
    unit.rows = {{"PASSWORD", 4321, "4321", 4321, "4321", "not readable (password)"}};
    const QByteArray lines = BatchReport::Lines(unit);
    EXPECT_FALSE(lines.contains("4321")) << lines.toStdString();
    EXPECT_TRUE(lines.endsWith(",PASSWORD,,,,,not readable (password)\n")) << lines.toStdString();
}

// What is found before any device is touched: a file of other columns (an older report's
// among them) is refused with the columns expected; one with this header, CR LF or not, an
// empty one and a new one are taken.
TEST_F(BatchReportTest, AReportWithOtherColumnsOrThatCannotBeWrittenIsFoundBeforehand) {
    const QByteArray older = "device,address,product,identifier,version,hardware,firmware,serial,"
                             "register,expected,expected text,read,read text,result,time,port,"
                             "file\n";
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const QString refused = "it has other columns than a report of this version (" +
                            QString::fromUtf8(Header.trimmed()) + "); give a new file";
    struct Case {
        QByteArray content; // null: no file
        QString path;
        QString problem;
    } cases[] = {
        {QByteArray(), path, {}},
        {"", path, {}},
        {Header + "x\n", path, {}},
        {QByteArray(Header).replace("\n", "\r\n"), path, {}},
        {older + "1,7,PT-300\n", path, refused},
        {"time,port\n", path, refused},
        {QByteArray(), folder.filePath("sub"), "not a regular file"},
        {QByteArray(), folder.filePath("none/batch.csv"),
         "the folder " + folder.filePath("none") + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        QFile::remove(path);
        if (!c.content.isNull())
            TestFiles::Write(path, c.content);
        EXPECT_EQ(BatchReport::FileProblem(c.path).toStdString(), c.problem.toStdString());
        EXPECT_EQ(TestFiles::Read(path), c.content) << "the check changes nothing";
    }
}

// A full disk: the unit's lines are refused whole with the system's reason, the earlier
// units stay as they were, and the next unit after room was made starts on a line of its own.
TEST_F(BatchReportTest, AUnitThatDoesNotFitLeavesTheEarlierUnitsIntact) {
    ASSERT_TRUE(BatchReport::Append(path, Unit(12)).ok);
    const QByteArray before = TestFiles::Read(path);
    LineAppender::Result outcome;
    {
        const FileSizeLimit limit(rlim_t(before.size() + 40));
        ASSERT_TRUE(limit.Active());
        outcome = BatchReport::Append(path, Unit(13));
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.toStdString(), "File too large");
    EXPECT_EQ(TestFiles::Read(path), before);
    ASSERT_TRUE(BatchReport::Append(path, Unit(14)).ok);
    EXPECT_EQ(TestFiles::Read(path), before + BatchReport::Lines(Unit(14)));
}

TEST_F(BatchReportTest, TheFilesDigestIsItsSha256) {
    TestFiles::Write(path, "abc");
    EXPECT_EQ(BatchReport::FileSha256(path).toStdString(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(BatchReport::FileSha256(folder.filePath("none")).isEmpty());
}

} // namespace
