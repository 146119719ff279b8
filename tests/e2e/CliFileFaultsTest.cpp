#include "CliSimulatorFixture.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// brevlo-cli against a simulated PT-300 with files that cannot be written or should not be
// applied.
class CliFileFaultsTest : public CliSimulatorFixture {
protected:
    static void WriteFile(const QString& path, const QByteArray& content) {
        TestFiles::Write(path, content);
    }
    static QByteArray ReadFile(const QString& path) { return TestFiles::Read(path); }
    static QByteArray Sample() {
        return ReadFile(TestPaths::Source("tools/sim/samples/PT-300.cfg"));
    }
};

// A full disk once left an empty file behind and the command reported success.
TEST_F(CliFileFaultsTest, ASaveOrAReportThatDoesNotFitFailsAndLeavesTheOldFile) {
    StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg")});
    const QString golden = folder.filePath("golden.cfg");
    const QString report = folder.filePath("batch.csv");
    const QByteArray old = "[NOTES]\nkept=yes\n";
    // A report of earlier batches: its lines are kept when the new ones do not fit.
    const QByteArray oldReport = "time,port,file,file sha256,model,identifier,version,hardware,"
                                 "firmware,address,serial,register,expected,expected text,read,"
                                 "read text,result\n2026-12-13T08:42:46Z" +
                                 QByteArray(16, ',') + "\n";
    WriteFile(golden, old);
    WriteFile(report, oldReport);
    WriteFile(folder.filePath("sample.cfg"), Sample());
    const QStringList commands[] = {
        {"save", "--json", golden},
        {"apply", "--json", folder.filePath("sample.cfg"), "--first-address", "1", "--no-wait",
         "--report", report},
    };
    for (const QStringList& command : commands) {
        Run run;
        {
            const FileSizeLimit limit(256);
            ASSERT_TRUE(limit.Active());
            run = Cli(command);
        }
        EXPECT_EQ(run.status, 1) << run.output.toStdString();
        EXPECT_FALSE(Json(run)["ok"].toBool()) << run.output.toStdString();
        // The system's reason, not a success with the lines missing.
        if (command.first() == "apply") {
            EXPECT_EQ(Json(run)["error"].toString(),
                      "the report could not be written: File too large");
        }
    }
    // The old files as they were, byte for byte (looked at before anything else writes them).
    EXPECT_EQ(ReadFile(golden), old);
    EXPECT_EQ(ReadFile(report), oldReport);
    // Without the limit the same save goes through and keeps the rest of the file.
    EXPECT_TRUE(Json(Cli({"save", "--json", golden}))["ok"].toBool()) << "without the limit";
    const QByteArray saved = ReadFile(golden);
    EXPECT_TRUE(saved.contains("kept=yes") && saved.contains("\nDAMPING=20\n"))
        << saved.toStdString();

    // A device file is refused at once; it is neither read nor written.
    const Run device = Cli({"save", "--json", "/dev/full"});
    EXPECT_EQ(device.status, 1);
    EXPECT_TRUE(Json(device)["error"].toString().endsWith("/dev/full: is not a regular file"))
        << device.output.toStdString();
}

// A hand-edited value once became -1 and was written to the device as 65535, reported as OK.
TEST_F(CliFileFaultsTest, AValueThatDoesNotFitItsRegisterIsRefusedAndNothingIsWritten) {
    StartSimulator({});
    const QString path = folder.filePath("edited.cfg");
    const int line = Sample().left(Sample().indexOf("DAMPING=")).count('\n') + 1;
    for (const char* text : {"abc", "0x1234", "4661 ; note", "99999999999", "", "65536"}) {
        QByteArray edited = Sample();
        edited.replace("DAMPING=20", QByteArray("DAMPING=") + text);
        WriteFile(path, edited);
        const Run run = Cli({"apply", "--json", path, "--first-address", "9", "--no-wait"});
        EXPECT_EQ(run.status, 1) << text;
        // The form is checked before the line is opened, the register's range once the device
        // is known.
        const QJsonObject json = Json(run);
        const QString message =
            json.contains("error")
                ? json["error"].toString()
                : json["devices"].toArray()[0].toObject()["failures"].toArray()[0].toString();
        EXPECT_TRUE(message.contains(QStringLiteral(", line %1: the value \"%2\" of DAMPING")
                                         .arg(QString::number(line), text)))
            << run.output.toStdString();
    }
    // diff cannot compare such a value either.
    QByteArray edited = Sample();
    edited.replace("DAMPING=20", "DAMPING=abc");
    WriteFile(path, edited);
    const Run diff = Cli({"diff", "--json", path});
    EXPECT_EQ(diff.status, 1) << diff.output.toStdString();
    EXPECT_TRUE(Json(diff)["error"].toString().contains("the value \"abc\" of DAMPING"))
        << diff.output.toStdString();
    // The device kept its address and its damping: nothing was written to it.
    const Run read = Cli({"read", "--address", "1", "DAMPING"});
    EXPECT_EQ(read.status, 0) << read.output.toStdString();
    EXPECT_EQ(read.output, "DAMPING\t0.0 s\n");
}

} // namespace
