/*
 * Runs the CLI's apply command against the simulator, which puts one or more units on the line,
 * and checks what comes back: the exit status, the closing summary line, the CSV report and the
 * values each unit answers with afterwards. Every test starts the simulator with its own options,
 * runs the CLI once or more through the fixture and then reads the devices back with read or
 * identify. A unit that was written no longer answers at its old address. Later reads therefore
 * ask for the address the earlier apply gave it. Configuration files come either from the shipped
 * PT-300 sample or from WriteFile, which writes a small file into the fixture's folder.
 */
#include "CliSimulatorFixture.h"

#include "TestFiles.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// apply against simulated devices that are put on the line one after another (brevlo-sim
// --units): each starts at the factory address 1 and makes room for the next once it has
// taken its new address.
class CliApplyTest : public CliSimulatorFixture {
protected:
    // The shipped PT-300 sample, found in the source tree. Several tests also hash it, resolve its
    // absolute path or read its values back, so it must stay unchanged.
    [[nodiscard]] QString SampleFile() const {
        return TestPaths::Source("tools/sim/samples/PT-300.cfg");
    }

    // The report's lines without the header, split into fields (no field of these holds a
    // comma).
    QList<QStringList> ReportRows(const QString& path) {
        // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // that return void. A missing or empty report gives an empty list, and the caller's checks
        // then fail on that.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QList<QStringList> rows;
        // SkipEmptyParts drops the empty piece after the final newline, so each remaining line is
        // one row.
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty());
        if (lines.isEmpty())
            return rows;
        // Seventeen columns. The tests below use the indices 9 address, 10 serial, 11 register, 12
        // expected, 13 expected text, 14 read, 15 read text and 16 result.
        EXPECT_EQ(lines.first(), "time,port,file,file sha256,model,identifier,version,hardware,"
                                 "firmware,address,serial,register,expected,expected text,read,"
                                 "read text,result");
        for (const QString& line : lines.mid(1))
            rows << line.split(',');
        return rows;
    }
};

TEST_F(CliApplyTest, ThreeDevicesAreConfiguredOneAfterAnotherAndReadBack) {
    // Three units, all at factory address 1. Apply sends to address 1 each time, and each unit
    // moves out of the way once it has its new address.
    StartSimulator({"--units", "3"});
    const QString report = folder.filePath("report.csv");
    // --no-wait skips the prompt between units. --serial names the register whose text fills the
    // serial column, and addresses 10, 11 and 12 follow from --first-address 10 with --count 3.
    const Run run = Cli({"apply", SampleFile(), "--first-address", "10", "--count", "3",
                         "--no-wait", "--report", report, "--serial", "SERIAL_NUMBER"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.endsWith("3 of 3 devices done; all written and verified\n"))
        << run.output.toStdString();

    const QList<QStringList> rows = ReportRows(report);
    std::map<QString, int> rowsPerDevice;
    std::map<QString, QSet<QString>> serials;
    // toHex gives lowercase hex digits, so the report's column must use lowercase as well.
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(TestFiles::Read(SampleFile()), QCryptographicHash::Sha256)
            .toHex());
    for (const QStringList& row : rows) {
        ASSERT_EQ(row.size(), 17) << row.join(',').toStdString();
        // The 'Z' suffix is required, so a local time with an offset fails even though it parses.
        EXPECT_TRUE(row[0].endsWith('Z') && QDateTime::fromString(row[0], Qt::ISODate).isValid())
            << "UTC: " << row[0].toStdString();
        EXPECT_EQ(row[1], link);
        EXPECT_EQ(row[2], QFileInfo(SampleFile()).absoluteFilePath());
        EXPECT_EQ(row[3], sha256);
        EXPECT_EQ(row[4], "PT-300");
        EXPECT_EQ(row[5], "0x0300");
        // Rows are grouped by address, which gives one group per unit that was configured.
        ++rowsPerDevice[row[9]];
        serials[row[9]] << row[10];
        // The device never gives its password back: that row says so instead of matching.
        EXPECT_EQ(row[16], row[11] == "PASSWORD" ? "not readable (password)" : "match")
            << row.join(',').toStdString();
    }
    ASSERT_EQ(rowsPerDevice.size(), 3u);
    // std::map::operator[] adds a zero count for a missing key, so this only holds when the first
    // and the last unit both logged the same number of rows.
    EXPECT_EQ(rowsPerDevice["10"], rowsPerDevice["12"]);
    // The unit's serial, read at its new address, on every one of its lines.
    for (const auto& [address, texts] : serials) {
        ASSERT_EQ(texts.size(), 1) << address.toStdString();
        EXPECT_TRUE(texts.begin()->startsWith("SN ")) << texts.begin()->toStdString();
    }
    // The address register holds the new address, not the file's.
    const auto address = std::find_if(rows.begin(), rows.end(), [](const QStringList& row) {
        // Unit two got address 11. Its SLAVE_ADDRESS row must expect 11 and read 11 back, not the
        // value in the sample file.
        return row[9] == "11" && row[11] == "SLAVE_ADDRESS";
    });
    ASSERT_NE(address, rows.end());
    EXPECT_EQ((*address)[12], "11");
    EXPECT_EQ((*address)[14], "11");
    const auto damping = std::find_if(rows.begin(), rows.end(), [](const QStringList& row) {
        // Column 13 is the expected text and column 15 the read text. DAMPING's raw value 20 reads
        // as "2.0 s".
        return row[9] == "12" && row[11] == "DAMPING";
    });
    ASSERT_NE(damping, rows.end());
    EXPECT_EQ((*damping)[13], "2.0 s");
    EXPECT_EQ((*damping)[15], "2.0 s");

    // Each device answers at its own address with the file's values; nobody is left at 1.
    for (const char* address : {"10", "11", "12"})
        EXPECT_EQ(Cli({"read", "--address", address, "DAMPING", "ALARM_LEVEL"}).output,
                  "DAMPING\t2.0 s\nALARM_LEVEL\tHigh\n");
    // Exit status 1 means the line did not answer: no unit is still at address 1.
    EXPECT_EQ(Cli({"identify", "--timeout", "0"}).status, 1);
}

TEST_F(CliApplyTest, ADeviceThatDoesNotKeepAValueFailsTheReadBack) {
    // The second device acknowledges writes of the damping (register 41) but keeps 0.
    StartSimulator({"--units", "2", "--stuck-register", "41", "--stuck-unit", "2"});
    const QString report = folder.filePath("report.csv");
    const Run run = Cli({"apply", SampleFile(), "--first-address", "20", "--count", "2",
                         "--no-wait", "--report", report});
    EXPECT_EQ(run.status, 1) << run.output.toStdString();
    // Second unit: first address 20 plus one gives 21.
    EXPECT_TRUE(run.output.contains("device 2 of 2, address 21: PT-300"))
        << run.output.toStdString();
    // Each value is shown as text and, in parentheses, as the raw register value. Raw 20 shows as
    // "2.0 s" and raw 0 as "0.0 s".
    EXPECT_TRUE(
        run.output.contains("  DAMPING: mismatch, expected \"2.0 s\" (20), read \"0.0 s\" (0)\n"))
        << run.output.toStdString();
    // Both units were handled, yet the batch still fails because the read-back of one value
    // failed.
    EXPECT_TRUE(run.output.endsWith("2 of 2 devices done; FAILED\n")) << run.output.toStdString();

    int mismatches = 0;
    for (const QStringList& row : ReportRows(report)) {
        // The password row never says "match" (see the first test), so it is skipped here along
        // with the rows that do match.
        if (row[16] == "match" || row[11] == "PASSWORD")
            continue;
        ++mismatches;
        EXPECT_EQ(row[9], "21");
        // No --serial option was given, so the serial column stays empty.
        EXPECT_EQ(row[10], "") << "no serial asked for";
        EXPECT_EQ(row[11], "DAMPING");
        EXPECT_EQ(row[12], "20");
        EXPECT_EQ(row[14], "0");
        EXPECT_EQ(row[16], "mismatch");
    }
    // Exactly one failing row: the stuck register on the second unit.
    EXPECT_EQ(mismatches, 1);

    const QJsonObject document = Json(
        Cli({"apply", "--json", SampleFile(), "--first-address", "30", "-a", "20", "--no-verify"}));
    EXPECT_TRUE(document["ok"].toBool()) << "without the read-back nothing fails";
}

TEST_F(CliApplyTest, WithoutTheReadBackTheSummarySaysWrittenNotVerified) {
    StartSimulator({});
    const Run run =
        Cli({"apply", SampleFile(), "--first-address", "5", "--no-wait", "--no-verify"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.endsWith("1 of 1 devices done; all written, not read back\n"))
        << run.output.toStdString();
}

TEST_F(CliApplyTest, WithoutAnAnswerAtThePromptTheBatchStops) {
    StartSimulator({"--units", "2"});
    // Standard input is empty: the prompt for the second device gets no answer.
    const Run run = Cli({"apply", SampleFile(), "--first-address", "10", "--count", "2"});
    // The first unit is configured without asking, and the batch stops at the prompt for the
    // second.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains("device 1 of 2, address 10")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("device 2 of 2"));
    EXPECT_TRUE(run.output.endsWith("1 of 2 devices done; FAILED\n")) << run.output.toStdString();
}

TEST_F(CliApplyTest, EnterAtThePromptGoesOnWithTheNextDeviceAndQStops) {
    StartSimulator({"--units", "3"});
    // Enter for the second device, q for the third.
    const QString script = "printf '\\nq\\n' | \"$0\" apply \"$1\" --port \"$2\" "
                           "--first-address 40 --count 3";
    ChildProcess cli("/bin/sh", {"-c", script, TestPaths::Bin("brevlo-cli"), SampleFile(), link});
    const QString output = cli.ReadAll();
    // Units one and two are done at 40 and 41, and q at the third prompt makes the batch fail with
    // status 1.
    EXPECT_EQ(cli.Wait(), 1);
    EXPECT_TRUE(output.contains("device 2 of 3, address 41")) << output.toStdString();
    EXPECT_FALSE(output.contains("device 3 of 3"));
    EXPECT_TRUE(output.endsWith("2 of 3 devices done; FAILED\n")) << output.toStdString();
    // The unit configured after the Enter really holds the file's values at its new address.
    EXPECT_EQ(Cli({"read", "--address", "41", "DAMPING"}).output, "DAMPING\t2.0 s\n");
}

TEST_F(CliApplyTest, AFileOfAnotherModelIsRefused) {
    // The simulator uses the TT-100 description, while the sample file is meant for PT-300.
    StartSimulator({}, "TT-100.dsx");
    const Run run = Cli({"apply", "--json", SampleFile(), "--first-address", "10"});
    EXPECT_EQ(run.status, 1);
    const QJsonArray devices = Json(run)["devices"].toArray();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0]["failures"].toArray()[0].toString(),
              "The configuration file belongs to another device.");
    // The refusal comes before any register is written or read back.
    EXPECT_TRUE(devices[0]["registers"].toArray().isEmpty());
}

// A file written by hand, for the current PT-300 description unless said otherwise.
QString WriteFile(const QString& path, const QByteArray& registers,
                  const QByteArray& device = "ID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n") {
    // The default device section below is the one the PT-300 accepts as-is. Callers only pass
    // another section to test refusals.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes the [DEVICE] section first and [REGISTERS] after it. The QFile is closed when the
    // function returns, so the file is complete before the CLI reads it.
    file.write("[DEVICE]\n" + device + "[REGISTERS]\n" + registers);
    return path;
}

TEST_F(CliApplyTest, AFileOfAnotherDeviceIsRefusedAndAnotherVersionNeedsConsent) {
    StartSimulator({});
    // FIRMWARE differs from the default section, and the CLI treats that as another device. This
    // is refused with no way to override it.
    const QString other = WriteFile(folder.filePath("other.cfg"), "DAMPING=44\n",
                                    "ID=768\nFIRMWARE=262\nHARDWARE=2\nVERSION=1\n");
    // Only VERSION differs. This is refused unless --any-version is given.
    const QString version = WriteFile(folder.filePath("version.cfg"), "DAMPING=44\n",
                                      "ID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=3\n");
    EXPECT_EQ(Cli({"apply", other, "--first-address", "2"}).status, 1);
    EXPECT_EQ(Cli({"apply", version, "--first-address", "2"}).status, 1);
    // Both refusals left the device untouched. It still answers at 1 with its starting values.
    EXPECT_EQ(Cli({"read", "DAMPING", "SLAVE_ADDRESS"}).output,
              "DAMPING\t0.0 s\nSLAVE_ADDRESS\t0\n");

    const Run run = Cli({"apply", version, "--any-version", "--first-address", "2"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // DAMPING=44 is written as raw 44, which reads as "4.4 s", and the unit now answers at 2.
    EXPECT_EQ(Cli({"read", "--address", "2", "DAMPING", "SLAVE_ADDRESS"}).output,
              "DAMPING\t4.4 s\nSLAVE_ADDRESS\t2\n");

    // Each variant must be a usage error with status 2. Addresses 0 and 248 fall outside 1 to 247,
    // "x" is not a number, 245 with four units would end at 248, and --count without
    // --first-address has no start.
    for (const QStringList& wrong :
         {QStringList{"--first-address", "0"}, QStringList{"--first-address", "248"},
          QStringList{"--first-address", "x"},
          QStringList{"--first-address", "245", "--count", "4"}, QStringList{"--count", "2"}})
        EXPECT_EQ(Cli(QStringList{"apply", version, "--any-version"} + wrong).status, 2)
            << wrong.join(' ').toStdString();
}

TEST_F(CliApplyTest, AnInvalidValueSendsNoConfigurationButTheDeviceStillGetsItsAddress) {
    StartSimulator({});
    // OUTPUT_MODE=1 is valid on its own. DAMPING=900 is out of range, and that is enough for
    // neither value to be sent.
    const QString path = WriteFile(folder.filePath("invalid.cfg"), "OUTPUT_MODE=1\nDAMPING=900\n");
    const Run run = Cli({"apply", path, "--first-address", "12"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains(
        "  The value 900 is outside the permitted range of parameter DAMPING.\n"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("  OUTPUT_MODE: not written, expected \"0-10 V\" (1)\n"))
        << run.output.toStdString();
    // OUTPUT_MODE keeps the simulator's starting value, yet the new address was still written.
    EXPECT_EQ(Cli({"read", "--address", "12", "OUTPUT_MODE", "SLAVE_ADDRESS"}).output,
              "OUTPUT_MODE\t4-20 mA\nSLAVE_ADDRESS\t12\n");
}

// The device answers the identification and the reads before the password, then falls silent:
// its password cannot be read, which is no password. write and apply say so and write nothing.
// The counts are the requests each command sends before it reads the password (code 70).
TEST_F(CliApplyTest, APasswordThatCannotBeReadStopsWriteAndApplyBeforeAnyWrite) {
    // answers feeds the simulator's --stop-after option. After that many answers the line falls
    // silent, just before the password read of each command.
    const struct {
        const char* answers;
        QStringList arguments;
    } cases[] = {
        {"11", {"write", "--json", "DAMPING=1.5"}},
        {"9", {"apply", "--json", SampleFile(), "--first-address", "3"}},
    };
    for (const auto& [answers, arguments] : cases) {
        SCOPED_TRACE(arguments.first().toStdString());
        StartSimulator({"--stop-after", answers});
        const Run run = Cli(arguments);
        EXPECT_EQ(run.status, 1) << run.output.toStdString();
        // A write that went ahead would fail on the silent line with another text.
        const QJsonObject document = Json(run);
        // Defaulting to true means a document without "ok" fails this check too.
        EXPECT_FALSE(document["ok"].toBool(true));
        EXPECT_TRUE(QJsonDocument(document).toJson().contains(
            "A parameter could not be read from the device."))
            << run.output.toStdString();
        EXPECT_FALSE(QJsonDocument(document).toJson().contains("written"))
            << run.output.toStdString();
        // Drops this case's simulator, so the next case starts a new one with its own
        // --stop-after.
        simulator.reset();
    }
}

TEST_F(CliApplyTest, TheDevicePasswordIsCheckedBeforeAnythingIsWritten) {
    // Register 345 starts at 4321, and that makes apply need --password 4321 before it writes.
    StartSimulator({"--register", "345=4321"});
    const QString path = WriteFile(folder.filePath("password.cfg"), "DAMPING=15\nPASSWORD=1234\n");
    Run run = Cli({"apply", path, "--first-address", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains("give the device password with --password"))
        << run.output.toStdString();
    // The refusal came before any write: DAMPING still reads its starting "0.0 s".
    EXPECT_EQ(Cli({"read", "DAMPING"}).output, "DAMPING\t0.0 s\n");

    run = Cli({"apply", path, "--first-address", "3", "--password", "4321"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // The file's password is the device's now.
    run = Cli({"apply", path, "--address", "3", "--first-address", "4"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // The file's DAMPING=15 reads back as "1.5 s" at the newest address.
    EXPECT_EQ(Cli({"read", "--address", "4", "DAMPING"}).output, "DAMPING\t1.5 s\n");
}

} // namespace
