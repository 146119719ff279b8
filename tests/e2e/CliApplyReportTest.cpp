#include "CliSimulatorFixture.h"

#include "TestFiles.h"
#include "TestPaths.h"

#include <QProcess>
#include <map>

namespace {

// The report of apply is appended unit by unit: what a killed run or two runs sharing one
// report leave in it.
class CliApplyReportTest : public CliSimulatorFixture {
protected:
    static QString SampleFile() { return TestPaths::Source("tools/sim/samples/PT-300.cfg"); }

    static QStringList Line(const QString& port) {
        return {"--port", port,          "--baud", "115200",    "--parity",
                "none",   "--stop-bits", "2",      "--timeout", "300"};
    }

    // Every line of the report after its one header, checked to be whole (17 fields, as none
    // of these fields holds a comma), counted per port and address.
    static std::map<std::pair<QString, QString>, int> RowsPerUnit(const QString& path) {
        std::map<std::pair<QString, QString>, int> units;
        const QByteArray data = TestFiles::Read(path);
        EXPECT_TRUE(data.endsWith('\n')) << "no line is left half written";
        const QList<QByteArray> lines = data.split('\n');
        EXPECT_TRUE(lines.first().startsWith("time,port,file,")) << lines.first().toStdString();
        for (const QByteArray& line : lines.mid(1)) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split(',');
            EXPECT_EQ(fields.size(), 17) << line.toStdString();
            if (fields.size() == 17)
                ++units[{QString::fromUtf8(fields[1]), QString::fromUtf8(fields[9])}];
        }
        return units;
    }
};

// Killed at the prompt for the second unit (so at a known point, not at a random one), the run
// keeps the first unit's lines: they are on the disk before its verdict is printed. Once the
// whole report was written only at the end, and a killed run left none.
TEST_F(CliApplyReportTest, AKilledRunKeepsTheUnitsItFinished) {
    StartSimulator({"--units", "2"});
    const QString report = folder.filePath("report.csv");
    QProcess apply;
    apply.start(TestPaths::Bin("brevlo-cli"),
                QStringList{"apply", SampleFile(), "--first-address", "10", "--count", "2",
                            "--report", report} +
                    Line(link));
    ASSERT_TRUE(apply.waitForStarted());
    QString output;
    while (!output.contains("\n  OK\n") && apply.state() == QProcess::Running)
        if (apply.waitForReadyRead(60000))
            output += QString::fromUtf8(apply.readAllStandardOutput());
    ASSERT_TRUE(output.contains("device 1 of 2, address 10")) << output.toStdString();
    // It now waits for Enter before the second unit.
    apply.kill();
    ASSERT_TRUE(apply.waitForFinished(10000));
    EXPECT_EQ(apply.exitStatus(), QProcess::CrashExit);

    const auto units = RowsPerUnit(report);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units.begin()->first, std::make_pair(link, QString("10")));
    // As many lines as a finished run gives a unit.
    const QString whole = folder.filePath("whole.csv");
    ASSERT_EQ(Cli({"apply", SampleFile(), "--first-address", "11", "--report", whole}).status, 0);
    EXPECT_EQ(units.begin()->second, RowsPerUnit(whole).begin()->second);
}

// Two runs on two lines append to one report at the same time, a few rounds over: every
// unit of every run keeps all its lines. Once a run's lines were lost now and then while both
// runs exited 0.
TEST_F(CliApplyReportTest, TwoRunsSharingAReportKeepEveryLine) {
    StartSimulator({"--units", "10"});
    const QString otherLink = folder.filePath("ttySIM2");
    ChildProcess otherSimulator(TestPaths::Bin("brevlo-sim"),
                                {"--description", TestPaths::Bin("descriptors/PT-300.dsx"),
                                 "--link", otherLink, "--units", "10"});
    ASSERT_TRUE(otherSimulator.ReadLine().has_value()) << "brevlo-sim did not start";
    const QString report = folder.filePath("shared.csv");
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        const QString first = QString::number(10 + 2 * round);
        ChildProcess one(TestPaths::Bin("brevlo-cli"),
                         QStringList{"apply", SampleFile(), "--first-address", first, "--count",
                                     "2", "--no-wait", "--report", report} +
                             Line(link));
        ChildProcess two(TestPaths::Bin("brevlo-cli"),
                         QStringList{"apply", SampleFile(), "--first-address", first, "--count",
                                     "2", "--no-wait", "--report", report} +
                             Line(otherLink));
        const QString outputOne = one.ReadAll();
        const QString outputTwo = two.ReadAll();
        ASSERT_EQ(one.Wait(), 0) << outputOne.toStdString();
        ASSERT_EQ(two.Wait(), 0) << outputTwo.toStdString();
    }
    const auto units = RowsPerUnit(report);
    ASSERT_EQ(units.size(), size_t(2 * 2 * rounds));
    const int perUnit = units.begin()->second;
    EXPECT_GT(perUnit, 5);
    for (const auto& [unit, rows] : units)
        EXPECT_EQ(rows, perUnit) << unit.first.toStdString() << " " << unit.second.toStdString();
    EXPECT_EQ(TestFiles::Read(report).count("time,port,file,"), 1) << "one header";
}

// A report that cannot be written is refused before any device is touched: the device still
// answers at its old address with its old values.
TEST_F(CliApplyReportTest, AReportThatCannotBeWrittenStopsTheRunBeforeTheFirstDevice) {
    StartSimulator({});
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const QString older = folder.filePath("older.csv");
    TestFiles::Write(older, "device,address,product,identifier,version,hardware,firmware,serial,"
                            "register,expected,expected text,read,read text,result,time,port,"
                            "file\n");
    struct Case {
        QString report;
        QString error;
    } cases[] = {
        {folder.filePath("missing/report.csv"),
         "the folder " + folder.filePath("missing") + " does not exist"},
        {folder.filePath("folder"), "not a regular file"},
        {older, "it has other columns than a report of this version (time,port,file,file "
                "sha256,model,identifier,version,hardware,firmware,address,serial,register,"
                "expected,expected text,read,read text,result); give a new file"},
    };
    for (const Case& c : cases) {
        const Run run =
            Cli({"apply", "--json", SampleFile(), "--first-address", "9", "--report", c.report});
        EXPECT_EQ(run.status, 2) << run.output.toStdString();
        EXPECT_EQ(Json(run)["error"].toString().toStdString(),
                  ("the report " + c.report + " cannot be written: " + c.error).toStdString());
    }
    EXPECT_EQ(Cli({"read", "DAMPING"}).status, 0) << "still at address 1";
    EXPECT_EQ(Cli({"read", "-a", "9", "DAMPING", "--timeout", "20"}).status, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
}

} // namespace
