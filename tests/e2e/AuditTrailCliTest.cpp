#include "CliSimulatorFixture.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

// brevlo-cli's writes recorded in the audit trail of a copy of the program with a default.ini
// of its own, so that the lines counted are this test's alone.
class AuditTrailCliTest : public CliSimulatorFixture {
protected:
    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };

    void SetUp() override {
        program = ProgramWithSettings("[INTERFACE]\nOPERATOR=M. Costa\n");
        trail = folder.filePath("audit.csv");
    }

    [[nodiscard]] QStringList Line() const {
        return {"--port", link,          "--baud", "115200",    "--parity",
                "none",   "--stop-bits", "2",      "--timeout", "300"};
    }

    [[nodiscard]] Outcome Run(const QStringList& arguments) const {
        QProcess cli;
        cli.start(program, arguments + Line());
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(60000));
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }

    // "ID<tab>text" of read, by identifier.
    [[nodiscard]] std::map<QString, QString> Read(const QStringList& identifiers) const {
        std::map<QString, QString> texts;
        const Outcome read = Run(QStringList{"read"} + identifiers);
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        for (const QString& line : read.out.split('\n', Qt::SkipEmptyParts))
            texts[line.section('\t', 0, 0)] = line.section('\t', 1);
        return texts;
    }

    // The trail's lines after its header, split into fields (none of these hold a comma); every
    // line must be whole: 13 fields and a line feed at its end.
    [[nodiscard]] QList<QStringList> Lines() const {
        const QByteArray content = TestFiles::Read(trail);
        EXPECT_TRUE(content.isEmpty() || content.endsWith('\n')) << content.toStdString();
        QList<QStringList> lines;
        const QList<QByteArray> rows = content.split('\n');
        for (int i = 1; i + 1 < rows.size(); ++i) {
            lines << QString::fromUtf8(rows[i]).split(',');
            EXPECT_EQ(lines.back().size(), 13) << rows[i].toStdString();
            EXPECT_TRUE(lines.back().value(12) == "done") << rows[i].toStdString();
        }
        return lines;
    }

    QString program;
    QString trail;
};

// write: the old values are those the device showed before, the new ones those it shows after;
// apply: the unit was not read, so no old values, and every register the report names (the new
// address included) once.
TEST_F(AuditTrailCliTest, EveryWriteGivesOneWholeLinePerRegisterWithItsOldAndNewValues) {
    StartSimulator({});
    const QStringList written{"DAMPING", "OUTPUT_MODE"};
    const std::map<QString, QString> before = Read(written);
    const Outcome write = Run({"write", "DAMPING=2.5", "OUTPUT_MODE=0-10 V"});
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    const std::map<QString, QString> after = Read(written);
    QList<QStringList> lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(written[i].toStdString());
        EXPECT_EQ(lines[i].mid(1, 7),
                  QStringList({"M. Costa", lines[i][2], link, "1", "PT-300", "", written[i]}));
        EXPECT_EQ(lines[i][8], before.at(written[i]));
        EXPECT_EQ(lines[i][10], after.at(written[i]));
        EXPECT_NE(lines[i][8], lines[i][10]);
    }
    EXPECT_EQ(lines[0].mid(10, 2), QStringList({"2.5 s", "25"}));

    const QString report = folder.filePath("report.csv");
    const Outcome apply = Run({"apply", TestPaths::Source("tools/sim/samples/PT-300.cfg"),
                               "--first-address", "10", "--no-wait", "--report", report});
    ASSERT_EQ(apply.status, 0) << apply.out.toStdString() << apply.err.toStdString();
    lines = Lines().mid(2);
    const QStringList header =
        QString::fromUtf8(TestFiles::Read(report)).section('\n', 0, 0).split(',');
    const int registerColumn = int(header.indexOf("register"));
    ASSERT_GE(registerColumn, 0) << header.join(',').toStdString();
    QStringList reported;
    for (const QString& row :
         QString::fromUtf8(TestFiles::Read(report)).split('\n', Qt::SkipEmptyParts).mid(1))
        reported << row.split(',').value(registerColumn);
    QStringList recorded;
    for (const QStringList& line : lines) {
        recorded << line[7];
        EXPECT_EQ(line[4], "1") << "written at the address the unit answers at";
        // The password was read for its check, but is never shown.
        const QString old = line[7] == "PASSWORD" ? "********" : "";
        EXPECT_EQ(line[8] + line[9], old) << "not read before: " << line.join(',').toStdString();
    }
    reported.sort();
    recorded.sort();
    EXPECT_EQ(recorded, reported);
    // The new address, a value of the file, and the password that stays hidden.
    const std::map<QString, QStringList> expected{{"SLAVE_ADDRESS", {"10", "10"}},
                                                  {"DAMPING", {"2.0 s", "20"}},
                                                  {"PASSWORD", {"****", "****"}}};
    for (const QStringList& line : lines) {
        if (expected.count(line[7])) {
            EXPECT_EQ(line.mid(10, 2), expected.at(line[7])) << line.join(',').toStdString();
        }
    }
}

// The writer killed at points spread over the whole run (start, reads, each write and its
// append): whatever the timing, every line in the file is whole, and a later run appends its
// own lines after them.
TEST_F(AuditTrailCliTest, AWriterKilledAnywhereLeavesOnlyWholeLines) {
    StartSimulator({"--delay", "10"});
    int killed = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess cli;
        cli.start(program, QStringList{"write", round % 2 ? "DAMPING=2.5" : "DAMPING=3.5",
                                       round % 2 ? "OUTPUT_MODE=0-10 V" : "OUTPUT_MODE=4-20 mA",
                                       "RANGE_HIGH=" + QString::number(40 + round % 2)} +
                               Line());
        ASSERT_TRUE(cli.waitForStarted());
        QThread::msleep(unsigned(100 + 6 * round));
        if (cli.state() != QProcess::NotRunning) {
            cli.kill();
            ++killed;
        }
        cli.waitForFinished(10000);
        SCOPED_TRACE(round);
        (void)Lines(); // its checks of every line are the point
    }
    const qsizetype before = Lines().size();
    ASSERT_EQ(Run({"write", "DAMPING=4.5", "OUTPUT_MODE=0-10 V", "RANGE_HIGH=45"}).status, 0);
    EXPECT_EQ(Lines().size(), before + 3);
    std::printf("killed %d of 50 runs; %lld lines in the trail\n", killed,
                static_cast<long long>(before));
}

// A full disk: the device is written all the same, the caller hears of it with the system's
// reason and exit status 1, and the trail keeps what it held.
TEST_F(AuditTrailCliTest, AFullDiskIsReportedAndTheTrailKeepsItsContent) {
    StartSimulator({});
    ASSERT_EQ(Run({"write", "DAMPING=2.5"}).status, 0);
    const QByteArray before = TestFiles::Read(trail);
    Outcome write;
    {
        const FileSizeLimit limit(rlim_t(before.size()) + 10);
        ASSERT_TRUE(limit.Active());
        write = Run({"write", "DAMPING=3.5"});
    }
    EXPECT_EQ(write.status, 1);
    EXPECT_EQ(write.out, "DAMPING\t3.5 s\n");
    EXPECT_TRUE(write.err.contains(trail) &&
                write.err.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << write.err.toStdString();
    EXPECT_EQ(TestFiles::Read(trail), before);
    EXPECT_EQ(Read({"DAMPING"}).at("DAMPING"), "3.5 s");
}

// A trail that cannot be written stops apply before the first device is touched.
TEST_F(AuditTrailCliTest, ApplyChecksTheTrailBeforeTouchingADevice) {
    StartSimulator({});
    ProgramWithSettings("[INTERFACE]\nAUDIT=no-such-folder/audit.csv\n");
    const Outcome apply = Run({"apply", TestPaths::Source("tools/sim/samples/PT-300.cfg"),
                               "--first-address", "10", "--no-wait"});
    EXPECT_EQ(apply.status, 2);
    EXPECT_TRUE(apply.err.contains(folder.filePath("no-such-folder/audit.csv")))
        << apply.err.toStdString();
    // Still at its first address, with its old damping.
    EXPECT_EQ(Read({"DAMPING"}).at("DAMPING"), "0.0 s");
}

} // namespace
