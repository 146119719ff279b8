#include "CliSimulatorFixture.h"

#include "TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>

namespace {

// read, write, save and diff against a simulated PT-300 that starts at the values of the
// shipped sample configuration.
class CliDeviceWorkTest : public CliSimulatorFixture {
protected:
    void SetUp() override {
        StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg")});
    }

    // With the fixture's line options, standard output and standard error apart.
    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };
    Outcome CliWithErrors(const QStringList& arguments) {
        QProcess cli;
        cli.start(TestPaths::Bin("brevlo-cli"),
                  arguments + QStringList{"--port", link, "--baud", "115200", "--parity", "none",
                                          "--stop-bits", "2", "--timeout", "300"});
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(60000));
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }
};

TEST_F(CliDeviceWorkTest, ReadWithoutNamesShowsEveryScreenAsThePageDoes) {
    const Run run = Cli({"read"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.startsWith("[Measurement / Range]\nPRESSURE_UNIT\tbar\nDECIMALS\t1\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[Output / Analogue output]\nOUTPUT_MODE\t4-20 mA\n"
                                    "DAMPING\t2.0 s\nALARM_LEVEL\tHigh\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("SERIAL_NUMBER\tSN 125678\n")) << run.output.toStdString();

    const QJsonObject document = Json(Cli({"read", "--json"}));
    EXPECT_TRUE(document["ok"].toBool());
    const QJsonArray screens = document["screens"].toArray();
    ASSERT_EQ(screens.size(), 6);
    EXPECT_EQ(screens[2]["screen"].toString(), "Analogue output");
    const QJsonObject damping = screens[2]["registers"].toArray()[1].toObject();
    EXPECT_EQ(damping["identifier"].toString(), "DAMPING");
    EXPECT_EQ(damping["value"].toInt(), 20);
    EXPECT_EQ(damping["text"].toString(), "2.0 s");
    EXPECT_TRUE(damping["writable"].toBool());
}

TEST_F(CliDeviceWorkTest, WriteTakesTextsAsTheConfigurationPageDoes) {
    Run run = Cli({"write", "DAMPING=2.5", "OUTPUT_MODE=0-10 V"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "DAMPING\t2.5 s\nOUTPUT_MODE\t0-10 V\n");
    EXPECT_EQ(Cli({"read", "DAMPING", "OUTPUT_MODE"}).output,
              "DAMPING\t2.5 s\nOUTPUT_MODE\t0-10 V\n");

    // Out of range, not a number, read-only, unknown: nothing is written.
    // The raw value and the identifier alone do not show which entry they came from: what
    // was typed and the register's name as the page shows it follow.
    EXPECT_EQ(Json(Cli({"write", "--json", "DAMPING=99"}))["error"].toString(),
              "The value 990 is outside the permitted range of parameter DAMPING. typed: 99 for "
              "DAMP");
    EXPECT_EQ(Json(Cli({"write", "--json", "RANGE_HIGH=9999"}))["error"].toString(),
              "The value 99990 is outside the permitted range of parameter RANGE_HIGH. typed: "
              "9999 for URV");
    EXPECT_EQ(Json(Cli({"write", "--json", "DAMPING=abc"}))["error"].toString(),
              "The value entered for parameter DAMPING is not valid.");
    EXPECT_EQ(Cli({"write", "DEVICE_ID=5"}).status, 1);
    EXPECT_EQ(Cli({"write", "NO_SUCH=5"}).status, 2);
    EXPECT_EQ(Cli({"read", "DAMPING"}).output, "DAMPING\t2.5 s\n");
}

TEST_F(CliDeviceWorkTest, AConfirmationIsGivenByYesOrRefused) {
    Run run = Cli({"write", "DAMPING=1", "SLAVE_ADDRESS=9"});
    EXPECT_EQ(run.status, 1);
    // The refusal comes before anything is sent: the damping did not change either.
    EXPECT_EQ(Cli({"read", "DAMPING", "SLAVE_ADDRESS"}).output,
              "DAMPING\t2.0 s\nSLAVE_ADDRESS\t1\n");

    run = Cli({"write", "--yes", "SLAVE_ADDRESS=9"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "SLAVE_ADDRESS\t9\n");
    EXPECT_EQ(Cli({"identify"}).status, 1);
    EXPECT_EQ(Cli({"read", "--address", "9", "SLAVE_ADDRESS"}).output, "SLAVE_ADDRESS\t9\n");
}

TEST_F(CliDeviceWorkTest, AWrongPasswordWritesNothing) {
    const Run run = Cli({"write", "--password", "4321", "DAMPING=1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Cli({"read", "DAMPING"}).output, "DAMPING\t2.0 s\n");
    EXPECT_EQ(Cli({"write", "--password", "1234", "DAMPING=1"}).status, 0);
}

TEST_F(CliDeviceWorkTest, DiffComparesTheDeviceWithASavedFile) {
    const QString file = folder.filePath("saved.cfg");
    ASSERT_EQ(Cli({"save", file}).status, 0);
    Run run = Cli({"diff", "--writable", file});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("DAMPING\t2.0 s\t2.0 s\tsame\n")) << run.output.toStdString();
    EXPECT_TRUE(run.output.endsWith("0 registers differ from " + file + "\n"));

    ASSERT_EQ(Cli({"write", "DAMPING=4.5", "ALARM_LEVEL=Low"}).status, 0);
    run = Cli({"diff", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains("DAMPING\t4.5 s\t2.0 s\tdiffers\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("ALARM_LEVEL\tLow\tHigh\tdiffers\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("PRESSURE\t")) << "dynamic registers are listed";
    EXPECT_TRUE(run.output.endsWith("2 registers differ from " + file + "\n"));

    const QJsonObject document = Json(Cli({"diff", "--json", file}));
    EXPECT_EQ(document["differences"].toInt(), 2);
}

// The device password (1234 here, 4321 once changed) shows nowhere: not in the trace of the
// frames that carry it, not in what read, write and diff print.
TEST_F(CliDeviceWorkTest, ThePasswordShowsInNoOutputAndNoTrace) {
    const Outcome written = CliWithErrors({"write", "--trace", "--yes", "PASSWORD=4321"});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, "PASSWORD\t****\n");
    QStringList frames;
    for (const QString& line : written.err.split('\n'))
        if (line.contains(" ms "))
            frames << line.mid(line.indexOf(" ms ") + 4);
    // The password check, then the unlock with the old password, the new one, and the
    // register's own write: slave, code and register stay readable, the rest is hidden.
    for (const char* frame : {"sent 01 46 01 59 00 01 98 2A", "recv 01 46 02 ** ** ** **",
                              "sent 01 47 01 58 ** ** ** **", "recv 01 47 01 58 ** ** ** **",
                              "sent 01 47 01 59 ** ** ** **", "recv 01 47 01 59 ** ** ** **",
                              "sent 01 06 01 59 ** ** ** **", "recv 01 06 01 59 ** ** ** **"})
        EXPECT_TRUE(frames.contains(QString::fromLatin1(frame))) << frame << " not in\n"
                                                                 << written.err.toStdString();
    EXPECT_FALSE(written.err.contains("04 D2") || written.err.contains("10 E1"))
        << written.err.toStdString();
    // Ordinary frames keep every byte.
    EXPECT_TRUE(frames.contains("recv 01 03 02 03 00 B8 B4")) << written.err.toStdString();

    const Outcome read = CliWithErrors({"read", "--password", "4321", "PASSWORD", "DAMPING"});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, "PASSWORD\t****\nDAMPING\t2.0 s\n");
    const QJsonObject document = Json(Cli({"read", "--json", "--password", "4321", "PASSWORD"}));
    const QJsonObject password = document["registers"].toArray()[0].toObject();
    EXPECT_EQ(password["text"].toString(), "****");
    EXPECT_TRUE(password["value"].isNull());
    // The screen that holds it, as the configuration page lists it.
    EXPECT_TRUE(Cli({"read", "--password", "4321"})
                    .output.contains("[Device / Password]\nPASSWORD\t****\n"));

    const QString file = folder.filePath("saved.cfg");
    ASSERT_EQ(Cli({"save", "--password", "4321", file}).status, 0);
    const Outcome diff = CliWithErrors({"diff", "--password", "4321", file});
    EXPECT_EQ(diff.status, 0) << diff.out.toStdString();
    // Neither the device's password nor the file's is compared or shown.
    EXPECT_TRUE(diff.out.contains("PASSWORD\t\t\tpassword\n")) << diff.out.toStdString();
    for (const QJsonValue row :
         Json(Cli({"diff", "--json", "--password", "4321", file}))["registers"].toArray())
        if (row["identifier"].toString() == "PASSWORD") {
            EXPECT_EQ(row["fileText"].toString(), "");
            EXPECT_TRUE(row["device"].isNull());
            EXPECT_TRUE(row["file"].isNull());
        }
    for (const Outcome& outcome : {read, diff})
        EXPECT_FALSE((outcome.out + outcome.err).contains("4321"))
            << (outcome.out + outcome.err).toStdString();
}

} // namespace
