// What brevlo-cli says when the port is not there to be used: each cause is named, with the
// port, and ends the command with status 2 before anything is sent. And what it says when the
// line carries answers that cannot be taken: status 1, with the slave. And a device that does
// not answer at all, whichever command needed it.
#include "CliSimulatorFixture.h"

#include "TestFiles.h"
#include "TestPaths.h"
#include "communication/ModbusCrc.h"
#include "foundation/TextId.h"
#include "sim/SimulatorServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class CliPortFaultsTest : public CliSimulatorFixture {};

TEST_F(CliPortFaultsTest, EachCauseIsNamed) {
    StartSimulator({});
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Another program that opened the port first and keeps it: a shell holding it on a
    // descriptor, replaced by sleep (same process).
    ChildProcess holder("/bin/sh", {"-c", "exec 3<>\"$0\"; echo $$; exec sleep 60", link});
    const auto holderPid = holder.ReadLine();
    ASSERT_TRUE(holderPid.has_value());

    struct Case {
        QString port;
        QString expected;
    };
    const Case cases[] = {
        {folder.filePath("missing"),
         "The serial port " + folder.filePath("missing") + " does not exist."},
        {plain.fileName(), plain.fileName() + " is not a serial port."},
        {link, "The serial port " + link + " is in use by another program: sleep (pid " +
                   *holderPid + ")."},
    };
    for (const Case& c : cases) {
        const Run run = Cli({"identify", "--json", "--port", c.port}, false);
        EXPECT_EQ(run.status, 2) << c.port.toStdString();
        EXPECT_TRUE(Json(run)["error"].toString().contains(c.expected)) << run.output.toStdString();
    }

    // The port is free again: the device answers.
    holder.Stop();
    EXPECT_EQ(Cli({"identify"}).status, 0);
}

// The user nobody, for a test run by root: root opens any port whatever its permissions.
const QStringList AsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                              "--clear-groups"};

// A terminal the user may not open, and line settings the port does not take (a hand-edited
// default.ini whose data bits lie outside the table): both are named with the port, and the
// same port answers once the cause is gone.
TEST_F(CliPortFaultsTest, APortTheUserMayNotOpenAndSettingsItDoesNotTakeAreNamed) {
    StartSimulator({});
    const QString terminal = QFileInfo(link).symLinkTarget();
    ASSERT_TRUE(terminal.startsWith("/dev/pts/")) << terminal.toStdString();
    QStringList launcher;
    if (geteuid() == 0) {
        ChildProcess probe(AsNobody.first(), AsNobody.mid(1) + QStringList{"/bin/true"});
        if (probe.Wait() != 0)
            GTEST_SKIP() << "run as root, and setpriv cannot take another user here: root "
                            "opens a port whatever its permissions";
        launcher = AsNobody;
    }
    ASSERT_EQ(chmod(terminal.toLocal8Bit().constData(), 0), 0);

    const QString program =
        ProgramWithSettings("[COMMUNICATION]\nPORT=" + link +
                            "\nBAUDRATE=7\nDATABITS=9\nPARITY=2\nSTOPBITS=1\nTIMEOUT=300\n");

    struct Case {
        QStringList command;
        QString expected;
    };
    const Case cases[] = {
        {launcher +
             QStringList{TestPaths::Bin("brevlo-cli"), "identify", "--json", "--port", terminal},
         "You may not open the serial port " + terminal + ". Add your user to the dialout group"},
        {{program, "identify", "--json"},
         "The serial port " + link + " does not take these line settings."},
    };
    for (const Case& c : cases) {
        ChildProcess cli(c.command.first(), c.command.mid(1));
        Run run;
        run.output = cli.ReadAll();
        run.status = cli.Wait();
        EXPECT_EQ(run.status, 2) << c.expected.toStdString();
        const QJsonObject document = Json(run);
        EXPECT_TRUE(document["error"].toString().contains(c.expected)) << run.output.toStdString();
        EXPECT_FALSE(document["ok"].toBool());
    }

    ASSERT_EQ(chmod(terminal.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(Cli({"identify", "--port", terminal}, false).status, 0);
    EXPECT_EQ(Cli({"identify"}).status, 0);
}

// Answers every read as slave 2, whatever slave was asked: whole frames with a good CRC, but
// not the answers to the requests sent (a gateway that puts the wrong address on them).
class OtherSlaveAnswers : public FrameHandler {
public:
    SimulatorAnswer Handle(const std::vector<uint8_t>& frame) override {
        SimulatorAnswer answer;
        if (frame.size() != 8 || frame[1] != 3)
            return answer;
        const size_t bytes = 2 * ((size_t(frame[4]) << 8) | frame[5]);
        answer.reply.assign(3 + bytes + 2, 0);
        answer.reply[0] = 2;
        answer.reply[1] = frame[1];
        answer.reply[2] = uint8_t(bytes);
        ModbusCrc::Append(answer.reply.data(), answer.reply.size());
        return answer;
    }
};

// Answers that arrive but cannot be taken: after its attempts the command says what was wrong
// with them, the slave asked and the line tried, with status 1.
TEST_F(CliPortFaultsTest, SpoiltAnswersAndAnswersToAnotherRequestAreNamed) {
    OtherSlaveAnswers otherSlave;
    SimulatorServer gateway(otherSlave);
    QString error;
    ASSERT_TRUE(gateway.Open(&error)) << error.toStdString();
    std::thread serving([&] { gateway.Serve(); });

    struct Case {
        const char* fault;
        QStringList simulator; // empty: the gateway above
        QString expected;
    };
    const Case cases[] = {
        {"bad CRC", {"--corrupt-crc", "1"}, "The answers of slave 1 had a bad CRC."},
        {"another request", {}, "Slave 1 answered, but not to the request sent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QString port = gateway.PortPath();
        if (!c.simulator.isEmpty()) {
            StartSimulator(c.simulator);
            port = link;
        }
        for (const QString command : {"identify", "read"}) {
            const Run run = Cli({command, "--json", "--port", port, "--baud", "115200", "--parity",
                                 "none", "--stop-bits", "2", "--timeout", "50"},
                                false);
            EXPECT_EQ(run.status, 1) << command.toStdString();
            const QJsonObject document = Json(run);
            EXPECT_TRUE(document["error"].toString().endsWith(c.expected))
                << run.output.toStdString();
            EXPECT_EQ(document["port"].toString(), port);
            EXPECT_EQ(document["slaveAddress"].toInt(), 1);
        }
        simulator.reset();
    }
    gateway.Stop();
    serving.join();
}

// Every command that needs the device ends on a silent one as identify does: the search's
// reason with the line that was tried, and the command's status (diff counts it as trouble).
// The checks that need no device come first: a missing file and a report that cannot be
// written are said instead of the silence.
TEST_F(CliPortFaultsTest, EachDeviceCommandNamesASilentDeviceAndTheLine) {
    StartSimulator({"--silent"});
    const QString saved = folder.filePath("saved.cfg");
    ASSERT_NO_FATAL_FAILURE(TestFiles::Write(saved, "DAMPING=20\n"));
    const QString missing = folder.filePath("missing.cfg");
    const QString unwritable = folder.filePath("no/such/folder/r.html");
    const QStringList line = {"--json", "--port",      link, "--baud",    "115200", "--parity",
                              "none",   "--stop-bits", "2",  "--timeout", "50"};

    const Run identify = Cli(QStringList{"identify"} + line, false);
    ASSERT_EQ(identify.status, 1) << identify.output.toStdString();
    const QString silence = Json(identify)["error"].toString();
    ASSERT_FALSE(silence.isEmpty());

    struct Case {
        QStringList arguments;
        int status;
        QString error; // empty: the search's reason, with the line
    };
    const Case cases[] = {
        {{"read"}, 1, {}},
        {{"read", "DAMPING"}, 1, {}},
        {{"write", "--yes", "DAMPING=2"}, 1, {}},
        {{"save", folder.filePath("out.cfg")}, 1, {}},
        {{"report", "--html", folder.filePath("r.html")}, 1, {}},
        {{"watch", "--samples", "1"}, 1, {}},
        {{"diff", saved}, 2, {}},
        {{"diff", missing}, 2, "no configuration file " + missing},
        {{"report", "--html", unwritable},
         2,
         QString(TextId::English(TextId::ReportNotWritten)).replace("[PARAM]", unwritable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Run run = Cli(c.arguments + line, false);
        EXPECT_EQ(run.status, c.status) << run.output.toStdString();
        const QJsonObject document = Json(run);
        EXPECT_FALSE(document["ok"].toBool());
        if (c.error.isEmpty()) {
            EXPECT_EQ(document["error"].toString(), silence);
            EXPECT_EQ(document["port"].toString(), link);
            EXPECT_EQ(document["slaveAddress"].toInt(), 1);
        } else {
            EXPECT_TRUE(document["error"].toString().startsWith(c.error))
                << document["error"].toString().toStdString();
            EXPECT_FALSE(document.contains("port")) << "no line was used";
        }
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("out.cfg")));
    EXPECT_FALSE(QFile::exists(folder.filePath("r.html")));
}

} // namespace
