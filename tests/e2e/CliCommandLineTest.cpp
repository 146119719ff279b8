/*
 * Checks the CLI's command-line surface: help and usage for every command listed in its own help,
 * the version, usage errors, the details reported when the line fails, and the "ok"/"error" fields
 * of JSON output. Most tests run the binary directly through RunCli, on a port path that cannot
 * exist, so standard output and standard error can be checked separately. CliApplyAddressesTest
 * also uses the simulator fixture to cover the old and new address options of apply and a report
 * file that keeps growing across batches.
 */
#include "CliSimulatorFixture.h"

#include "TestPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

// status stays -1 when the process did not exit normally.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(TestPaths::Bin("brevlo-cli"), arguments);
    // Closes the CLI's standard input, so a prompt gets end of file instead of waiting for an
    // answer.
    cli.closeWriteChannel();
    EXPECT_TRUE(cli.waitForFinished(60000)) << arguments.join(' ').toStdString();
    // A crash reports -1, so it never counts as a successful exit status.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

QJsonObject JsonOf(const Outcome& run) {
    QJsonParseError error{};
    // Invalid JSON records the error and yields an empty object, so later field checks fail
    // instead of crashing.
    QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document;
}

// The commands the program lists in its usage.
QStringList Commands() {
    const Outcome help = RunCli({"help"});
    EXPECT_EQ(help.status, 0);
    QStringList commands;
    // A command line in the help output is two spaces, a lowercase name with hyphens, and a space
    // after it.
    const QRegularExpression line(QStringLiteral("^  ([a-z-]+) "));
    for (const QString& text : help.out.split('\n')) {
        const auto match = line.match(text);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

// A port path that cannot be opened. Checks below look for it in error messages to tell whether
// the port was tried.
const QString NoPort = QStringLiteral("/nonexistent/ttyNONE");

TEST(CliCommandLine, EveryCommandAnswersHelpWithoutTouchingThePort) {
    const QStringList commands = Commands();
    EXPECT_TRUE(commands.contains("apply") && commands.contains("link-check"))
        << commands.join(' ').toStdString();
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        for (const QStringList& arguments :
             {QStringList{command, "--help", "--port", NoPort}, QStringList{command, "-h"},
              QStringList{"help", command}}) {
            const Outcome run = RunCli(arguments);
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith("usage: brevlo-cli " + command + " "))
                << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("Exit status: 0 ")) << run.out.toStdString();
            EXPECT_EQ(run.err, QString());
        }
    }
}

TEST(CliCommandLine, VersionAndBareUsage) {
    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(
        QRegularExpression("^brevlo-cli \\d+\\.\\d+\\.\\d+\\n$").match(version.out).hasMatch())
        << version.out.toStdString();
    // --version wins even after a command.
    EXPECT_EQ(RunCli({"read", "--version"}).out, version.out);

    const Outcome bare = RunCli({});
    // Without a command there is no standard output. The usage goes to standard error with status
    // 2.
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, QString());
    EXPECT_TRUE(bare.err.startsWith("usage: brevlo-cli COMMAND")) << bare.err.toStdString();
    EXPECT_TRUE(bare.err.contains("Exit status: 0 done, 1 the device or a file said no, 2 usage "
                                  "or trouble."));
}

TEST(CliCommandLine, UsageErrorsNameTheOptionAndTouchNoPort) {
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{"read", "--port", NoPort, "--baud"}, "brevlo-cli read: --baud is missing its value\n"},
        {{"identify", "--port", NoPort, "-b"}, "brevlo-cli identify: -b is missing its value\n"},
        {{"scan", "--port", NoPort, "--rates"}, "brevlo-cli scan: --rates is missing its value\n"},
        {{"write", "--port", NoPort, "--bogus", "A=1"},
         "brevlo-cli write: unknown option \"--bogus\"\n"},
        {{"identify", "--port", NoPort, "-a", "248"},
         "brevlo-cli identify: --address takes a slave address from 1 to 247, not \"248\"\n"},
        {{"read", "--port", NoPort, "-P", "high"},
         "brevlo-cli read: --parity takes even, odd, none, mark or space, not \"high\"\n"},
        {{"apply", "--port", NoPort, "file.cfg"}, "brevlo-cli apply: --first-address is missing\n"},
        {{"read", "--port", NoPort, "--echo", "maybe"},
         "brevlo-cli read: --echo takes auto, on or off, not \"maybe\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.error))) << run.err.toStdString();
        // The message does not name the port, which shows it was never opened.
        EXPECT_FALSE(run.err.contains(NoPort)) << "the port was not tried";
        EXPECT_EQ(run.out, QString());
    }
    // With --json the usage error is a document as well.
    const QJsonObject document = JsonOf(RunCli({"read", "--json", "--port", NoPort, "--timeout"}));
    EXPECT_FALSE(document["ok"].toBool(true));
    EXPECT_EQ(document["error"].toString(), "--timeout is missing its value");
}

TEST(CliCommandLine, AFailureOnTheLineNamesThePortRateAndAddressTried) {
    // The short options, joined to their values, and the long ones with "=".
    const Outcome run = RunCli({"identify", "-b9600", "-Peven", "-a5", "--stop-bits=1",
                                "--timeout=0", "--port=" + NoPort, "--json"});
    // A timeout of 0 on a port that does not exist must fail.
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains("(tried port " + NoPort +
                                 ", 9600 bit/s, parity even, 1 stop bit, slave address 5)"))
        << run.err.toStdString();
    const QJsonObject document = JsonOf(run);
    EXPECT_FALSE(document["ok"].toBool(true));
    EXPECT_FALSE(document["error"].toString().isEmpty());
    EXPECT_EQ(document["port"].toString(), NoPort);
    EXPECT_EQ(document["baudRate"].toInt(), 9600);
    EXPECT_EQ(document["slaveAddress"].toInt(), 5);
}

TEST(CliCommandLine, EveryJsonDocumentSaysOkAndOnFailureTheError) {
    // 2^10-1 gives 1023, both as a number and as text.
    QJsonObject document = JsonOf(RunCli({"eval", "--json", "2^10-1"}));
    EXPECT_TRUE(document["ok"].toBool());
    EXPECT_EQ(document["value"].toDouble(), 1023);
    EXPECT_EQ(document["text"].toString(), "1023");
    // An expression may start with a minus sign; it is no option.
    EXPECT_EQ(JsonOf(RunCli({"eval", "-A+1", "A=3", "--json"}))["text"].toString(), "-2");

    const Outcome failed = RunCli({"eval", "--json", "1/0"});
    // An evaluation error is the "said no" status 1, not a usage error.
    EXPECT_EQ(failed.status, 1);
    document = JsonOf(failed);
    EXPECT_FALSE(document["ok"].toBool(true));
    EXPECT_EQ(document["error"].toString(), "Division by zero in expression 1/0");

    document = JsonOf(RunCli({"strings", "--json", "1"}));
    EXPECT_TRUE(document["ok"].toBool());
    EXPECT_FALSE(document["texts"].toArray().isEmpty());
    // Code 1 has texts, while code 9 fails.
    EXPECT_FALSE(JsonOf(RunCli({"strings", "--json", "9"}))["ok"].toBool(true));

    document =
        JsonOf(RunCli({"check", "--json",
                       TestPaths::Fixtures(QStringLiteral("descriptors/broken-second-file"))}));
    EXPECT_FALSE(document["ok"].toBool(true));
    EXPECT_TRUE(document["error"].toString().contains("b-malformed.dsx"));
    EXPECT_TRUE(
        JsonOf(RunCli({"check", "--json", TestPaths::Source("data/descriptors")}))["ok"].toBool());
}

// apply against a simulated device, with standard error kept apart.
class CliApplyAddressesTest : public CliSimulatorFixture {
protected:
    Outcome Apply(const QStringList& arguments) {
        // Gives every line option explicitly, so the parameters match what the fixture's Cli uses.
        return RunCli(QStringList{"apply", SampleFile(), "--no-wait", "--port", link, "--baud",
                                  "115200", "--parity", "none", "--stop-bits", "2", "--timeout",
                                  "300"} +
                      arguments);
    }
    QString Damping(const QString& address) {
        // Reads through the fixture's own Cli, at the address given.
        return Cli({"read", "-a", address, "DAMPING"}).output;
    }
    static QString SampleFile() { return TestPaths::Source("tools/sim/samples/PT-300.cfg"); }
};

TEST_F(CliApplyAddressesTest, NewAndOldSpellingsOfTheAddresses) {
    StartSimulator({});
    // --address is where the device answers, --first-address what it gets.
    Outcome run = Apply({"--address", "1", "--first-address", "5"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("note")) << run.err.toStdString();
    EXPECT_EQ(Damping("5"), "DAMPING\t2.0 s\n");

    // The earlier spelling: --slave where it answers, --address what it gets.
    run = Apply({"--slave", "5", "--address", "6"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("brevlo-cli apply: note: without --first-address, --address N is "
                                 "taken as the first new address"))
        << run.err.toStdString();
    EXPECT_EQ(Damping("6"), "DAMPING\t2.0 s\n");

    run = Apply({"-a", "6", "--slave", "6", "--first-address", "7"});
    // -a and --slave both name where the device answers, and giving both is a usage error.
    EXPECT_EQ(run.status, 2) << "two spellings of one address";
    run = Apply({"--slave", "6", "--first-address", "7"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // --slave alone still works, with a note that it is now spelled --address.
    EXPECT_TRUE(run.err.contains("note: --slave is now written --address"));
    EXPECT_EQ(Damping("7"), "DAMPING\t2.0 s\n");
}

TEST_F(CliApplyAddressesTest, TheReportGrowsWithEveryBatchUnderOneHeader) {
    StartSimulator({});
    const QString report = folder.filePath("batches.csv");
    // Creates an empty file. Apply must treat it as new and write the header.
    ASSERT_TRUE(QFile(report).open(QIODevice::WriteOnly)) << "an empty report gets the header";
    ASSERT_EQ(Apply({"--first-address", "5", "--report", report}).status, 0);
    // The second batch takes the unit from 5 to 6 and appends its rows to the same report.
    ASSERT_EQ(Apply({"-a", "5", "--first-address", "6", "--report", report}).status, 0);

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("time,port,file,file sha256,"));
    // Exactly one header line, so the second batch did not write another.
    EXPECT_EQ(lines.filter(QRegularExpression("^time,")).size(), 1);
    QSet<QString> addresses;
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(',');
        ASSERT_EQ(fields.size(), 17) << line.toStdString();
        addresses << fields[9];
        EXPECT_TRUE(QDateTime::fromString(fields[0], Qt::ISODate).isValid())
            << fields[0].toStdString();
        EXPECT_EQ(fields[1], link);
        EXPECT_EQ(fields[2], QFileInfo(SampleFile()).absoluteFilePath());
    }
    EXPECT_EQ(addresses, (QSet<QString>{"5", "6"}));

    // A file of other columns is refused before the device is touched.
    const QString other = folder.filePath("other.csv");
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("name,value\n");
    otherFile.close();
    // A header that does not match is a usage error with status 2.
    EXPECT_EQ(Apply({"-a", "6", "--first-address", "7", "--report", other}).status, 2);
    // The unit still answers at 6 with its values, so the check happened before anything was sent.
    EXPECT_EQ(Damping("6"), "DAMPING\t2.0 s\n");
}

} // namespace
