// brevlo-cli edit and read --offline: a saved configuration file changed and read without a
// device, under the rules a write to a device follows.
#include "CliSimulatorFixture.h"

#include "ChildProcess.h"
#include "TestPaths.h"

#include "foundation/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

class OfflineEditCliTest : public CliSimulatorFixture {
protected:
    void SetUp() override {
        input = folder.filePath("in.cfg");
        ASSERT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), input));
        QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner);
        original = FileBytes(input);
    }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The REGISTERS section, without the values the device moves by itself.
    static std::map<QString, int> Registers(const QString& path) {
        const IniFile file(path);
        std::map<QString, int> values;
        for (const QString& key : file.SectionKeys("REGISTERS"))
            if (key != "PRESSURE" && key != "SENSOR_TEMPERATURE")
                values[key] = file.ReadInteger("REGISTERS", key, -2);
        return values;
    }

    QString input;
    QByteArray original;
};

// Every edit gives the file the raw values a write gives the device that started from the same
// file, and an edit the device refuses is refused offline with the same words.
TEST_F(OfflineEditCliTest, AnEditGivesTheValuesAWriteGivesTheDevice) {
    const QStringList cases[] = {
        {"DAMPING=2.5", "OUTPUT_MODE=0-10 V"}, // decimal scaling, enumeration
        {"DAMPING=3.5 s"},                     // the suffix typed too
        {"ALARM_LEVEL=Low"},
        {"RANGE_HIGH=45"},
        {"RANGE_LOW=50"},            // a limit naming another register
        {"SERIAL_NUMBER=12345678"},  // a virtual register split into its parts
        {"CALIBRATION_NUMBER=1234"}, // BCD
        {"LABEL_NUMBER=42"},
        {"ZERO_TRIM=0.5"},
        {"PRESSURE_UNIT=1"},
        {"DAMPING=99"}, // outside the limits
        {"RANGE_HIGH=9999"},
        {"DAMPING=abc"},                  // not a number
        {"DEVICE_ID=5"},                  // read-only
        {"NO_SUCH=5"},                    // no such register
        {"DAMPING=1", "SLAVE_ADDRESS=9"}, // a confirmation, refused without --yes
        {"--yes", "DAMPING=1", "SLAVE_ADDRESS=9"},
    };
    int written = 0;
    for (const QStringList& edits : cases) {
        SCOPED_TRACE(edits.join(' ').toStdString());
        StartSimulator({"--values", input});
        const QString device = folder.filePath("device.cfg");
        const QString offline = folder.filePath("offline.cfg");
        QFile::remove(device);
        QFile::remove(offline);

        const Run online = Cli(QStringList{"write", "--json"} + edits);
        const Run edited =
            Cli(QStringList{"edit", "--json", input, "--out", offline} + edits, false);
        EXPECT_EQ(edited.status, online.status) << edited.output.toStdString();
        EXPECT_EQ(Json(edited)["error"], Json(online)["error"]);
        EXPECT_EQ(Json(edited)["written"], Json(online)["written"]);
        EXPECT_EQ(FileBytes(input), original) << "the file edited stays as it was";
        if (online.status != 0) {
            EXPECT_FALSE(QFile::exists(offline)) << "a refused edit writes no file";
            continue;
        }
        ++written;
        const bool movedAddress = edits.contains("SLAVE_ADDRESS=9");
        ASSERT_EQ(Cli(movedAddress ? QStringList{"save", device, "--address", "9"}
                                   : QStringList{"save", device})
                      .status,
                  0);
        EXPECT_EQ(Registers(offline), Registers(device));
        EXPECT_NE(Registers(offline), Registers(input));
    }
    EXPECT_GE(written, 5);
}

// A model of the test fixtures, beside the shipped ones: a writable virtual register split
// into two parts (TAG), and GAIN, writable only while MODE is not Off. brevlo-cli runs as a
// copy in the test's folder whose catalogue holds it.
TEST_F(OfflineEditCliTest, VirtualSplitsAndConditionsOnTheFilesValuesGiveTheDevicesValues) {
    const QString program = folder.filePath("program/brevlo-cli");
    const QString descriptors = folder.filePath("program/descriptors");
    ASSERT_TRUE(QDir().mkpath(descriptors));
    ASSERT_TRUE(QFile::copy(TestPaths::Bin("brevlo-cli"), program));
    ASSERT_TRUE(QFile::link(TestPaths::Bin("strings"), folder.filePath("program/strings")));
    const QString description = descriptors + "/BX-20.dsx";
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures("batch/BX-20.dsx"), description));
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures("offline/BX-20.isx"), descriptors + "/BX-20.isx"));
    link = folder.filePath("ttyBX");
    const auto run = [&](const QStringList& arguments, bool lineOptions = true) {
        QStringList all = arguments;
        if (lineOptions)
            all << "--port" << link << "--baud"
                << "115200"
                << "--parity"
                << "none"
                << "--stop-bits"
                << "2"
                << "--timeout"
                << "300";
        ChildProcess cli(program, all);
        Run result;
        result.output = cli.ReadAll();
        result.status = cli.Wait();
        return result;
    };
    const auto startDevice = [&](const QString& values) {
        QStringList options{"--description", description, "--link", link};
        if (!values.isEmpty())
            options << "--values" << values;
        simulator.reset();
        simulator = std::make_unique<ChildProcess>(TestPaths::Bin("brevlo-sim"), options);
        return simulator->ReadLine().has_value();
    };

    // The files edited: the device's values as it comes, and the same with MODE Off.
    const QString fresh = folder.filePath("bx-fresh.cfg");
    const QString off = folder.filePath("bx-off.cfg");
    ASSERT_TRUE(startDevice(QString()));
    ASSERT_EQ(run({"save", fresh}).status, 0);
    ASSERT_EQ(run({"edit", fresh, "--out", off, "MODE=Off"}, false).status, 0);

    const struct {
        const QString* file;
        QStringList edits;
        int status;
    } cases[] = {
        {&fresh, {"TAG=12345678"}, 0},         // split into TAG_LO and TAG_HI
        {&fresh, {"TAG=123456789"}, 1},        // above its limit
        {&fresh, {"GAIN=500", "MODE=Max"}, 0}, // an enumeration typed as shown
        {&fresh, {"GAIN=1001"}, 1},
        {&off, {"GAIN=5"}, 1},             // MODE Off in the file: GAIN is read-only
        {&off, {"MODE=Min", "GAIN=5"}, 1}, // GAIN is judged by the values shown: read-only
        {&off, {"MODE=Min"}, 0},
        {&off, {"MODE=Min", "NOTE=7"}, 1}, // NOTE is never shown, so never written
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(
            (QFileInfo(*test.file).fileName() + ": " + test.edits.join(' ')).toStdString());
        ASSERT_TRUE(startDevice(*test.file));
        const QString device = folder.filePath("bx-device.cfg");
        const QString offline = folder.filePath("bx-offline.cfg");
        QFile::remove(device);
        QFile::remove(offline);
        const Run online = run(QStringList{"write", "--json"} + test.edits);
        const Run edited =
            run(QStringList{"edit", "--json", *test.file, "--out", offline} + test.edits, false);
        EXPECT_EQ(online.status, test.status) << online.output.toStdString();
        EXPECT_EQ(edited.status, online.status) << edited.output.toStdString();
        EXPECT_EQ(Json(edited)["error"], Json(online)["error"]);
        EXPECT_EQ(Json(edited)["written"], Json(online)["written"]);
        if (online.status != 0) {
            EXPECT_FALSE(QFile::exists(offline));
            continue;
        }
        ASSERT_EQ(run({"save", device}).status, 0);
        EXPECT_EQ(Registers(offline), Registers(device));
        EXPECT_NE(Registers(offline), Registers(*test.file));
    }
}

// A device configured from a file edited offline holds what the file holds.
TEST_F(OfflineEditCliTest, ADeviceConfiguredFromAnEditedFileShowsNoDifference) {
    const QString edited = folder.filePath("edited.cfg");
    ASSERT_EQ(Cli({"edit", input, "--out", edited, "DAMPING=4.5", "ALARM_LEVEL=Low",
                   "OUTPUT_MODE=0-10 V"},
                  false)
                  .status,
              0);
    const Run offline = Cli({"read", "--offline", edited, "DAMPING", "ALARM_LEVEL"}, false);
    EXPECT_EQ(offline.status, 0);
    EXPECT_EQ(offline.output, "DAMPING\t4.5 s\nALARM_LEVEL\tLow\n");

    StartSimulator({"--values", input});
    ASSERT_EQ(Cli({"diff", edited}).status, 1) << "the device still holds the old values";
    const Run applied = Cli({"apply", edited, "--first-address", "1", "--count", "1", "--no-wait"});
    ASSERT_EQ(applied.status, 0) << applied.output.toStdString();
    const Run diff = Cli({"diff", edited});
    EXPECT_EQ(diff.status, 0) << diff.output.toStdString();
    EXPECT_TRUE(diff.output.endsWith("0 registers differ from " + edited + "\n"))
        << diff.output.toStdString();
}

TEST_F(OfflineEditCliTest, OutNamingTheInputChangesItAndUnusableFilesAreRefused) {
    EXPECT_EQ(Cli({"edit", input, "--out", input, "DAMPING=2.5"}, false).status, 0);
    EXPECT_EQ(Cli({"read", "--offline", input, "DAMPING"}, false).output, "DAMPING\t2.5 s\n");

    const QString foreign = folder.filePath("foreign.cfg");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=4242\nFIRMWARE=1\nHARDWARE=1\nVERSION=1\n[REGISTERS]\n");
    file.close();
    const QString out = folder.filePath("out.cfg");
    const Run refused = Cli({"edit", "--json", foreign, "--out", out, "DAMPING=2.5"}, false);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(Json(refused)["error"].toString().contains("4242"));
    EXPECT_EQ(Cli({"read", "--offline", folder.filePath("missing.cfg")}, false).status, 2);
    EXPECT_EQ(Cli({"edit", input, "DAMPING=2.5"}, false).status, 2) << "no --out";
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
