// brevlo-cli reaching the simulated device through the network: brevlo-sim's own Modbus TCP and
// RTU over TCP ports, and socat passing a TCP port through to the simulator's pseudo-terminal
// (a serial device server as independent peer), with its default buffering and one byte per
// segment. The results must be those of the pseudo-terminal; the faults of the network
// (a refusing host, a server killed mid-operation, a second client, the wrong port kind) each
// get their own message naming host and port.
#include "ChildProcess.h"
#include "LoopbackPorts.h"
#include "TestPaths.h"
#include "foundation/TextId.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

QString English(StringsList::String id, const QString& param, const QString& value = QString()) {
    return QString::fromUtf8(TextId::English(id))
        .replace("[PARAM]", param)
        .replace("[VALUE]", value);
}

using LoopbackPorts::ConnectTo;
using LoopbackPorts::FreePort;

class CliNetworkTest : public ::testing::Test {
protected:
    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };

    // brevlo-sim on its pseudo-terminal and on both network ports, at the sample's values.
    void StartSimulator(const QStringList& options = {}) {
        ASSERT_TRUE(folder.isValid());
        simulator = std::make_unique<ChildProcess>(
            TestPaths::Bin("brevlo-sim"),
            QStringList{"--description", TestPaths::Bin("descriptors/PT-300.dsx"), "--values",
                        TestPaths::Source("tools/sim/samples/PT-300.cfg"), "--tcp", "0",
                        "--modbus-tcp", "0"} +
                options);
        const auto path = simulator->ReadLine();
        const auto rtuOverTcp = simulator->ReadLine();
        const auto modbusTcp = simulator->ReadLine();
        ASSERT_TRUE(path && rtuOverTcp && modbusTcp) << "brevlo-sim did not start";
        pty = *path;
        rtuUrl = *rtuOverTcp;
        tcpUrl = *modbusTcp;
        ASSERT_TRUE(rtuUrl.startsWith("rtu+tcp://127.0.0.1:")) << rtuUrl.toStdString();
        ASSERT_TRUE(tcpUrl.startsWith("tcp://127.0.0.1:")) << tcpUrl.toStdString();
    }

    static Outcome Cli(const QStringList& arguments, const QString& port,
                       const QString& timeout = QStringLiteral("300")) {
        QProcess cli;
        cli.start(TestPaths::Bin("brevlo-cli"),
                  arguments + QStringList{"--port", port, "--baud", "115200", "--parity", "none",
                                          "--stop-bits", "2", "--timeout", timeout});
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(120000));
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }

    // The process values move while the device runs: they differ from one reading to the next
    // on any port.
    static QString WithoutLiveValues(QString text) {
        static const QRegularExpression live(
            QStringLiteral("^(PRESSURE|SENSOR_TEMPERATURE)[\\t=].*\\n"),
            QRegularExpression::MultilineOption);
        return text.remove(live);
    }

    static QString HostAndPort(const QString& url) { return url.mid(url.indexOf("://") + 3); }

    // What a series of operations gives on the port: identify, read everything, a scan of a few
    // addresses, a write read back, a save, the write undone, and the saved file applied and
    // read back.
    QStringList Results(const QString& port, const QString& timeout = QStringLiteral("300")) {
        QStringList results;
        for (const QStringList& arguments :
             {QStringList{"identify"}, QStringList{"read"},
              QStringList{"scan", "--rates", "115200", "--parities", "none", "--addresses", "1-3"},
              QStringList{"write", "DAMPING=2.5", "OUTPUT_MODE=0-10 V"},
              QStringList{"read", "DAMPING", "OUTPUT_MODE"},
              QStringList{"save", folder.filePath("saved.cfg")},
              QStringList{"write", "DAMPING=2.0", "OUTPUT_MODE=4-20 mA"},
              QStringList{"apply", folder.filePath("saved.cfg"), "--first-address", "1",
                          "--no-wait"},
              QStringList{"read", "DAMPING", "OUTPUT_MODE"},
              QStringList{"write", "DAMPING=2.0", "OUTPUT_MODE=4-20 mA"}}) {
            const Outcome outcome = Cli(arguments, port, timeout);
            EXPECT_EQ(outcome.status, 0) << arguments.join(' ').toStdString() << " on "
                                         << port.toStdString() << ": " << outcome.err.toStdString();
            results << WithoutLiveValues(outcome.out);
            if (arguments.first() == "save") {
                QFile saved(folder.filePath("saved.cfg"));
                EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
                // The file names the port it was saved from; the rest must be the same.
                QString text = QString::fromUtf8(saved.readAll());
                text.replace(port, "PORT");
                results << WithoutLiveValues(text);
            }
        }
        return results;
    }

    QTemporaryDir folder;
    std::unique_ptr<ChildProcess> simulator;
    QString pty;
    QString rtuUrl;
    QString tcpUrl;
};

TEST_F(CliNetworkTest, EveryOperationGivesThePseudoTerminalsResultsOverBothKinds) {
    StartSimulator();
    const QStringList onTerminal = Results(pty);
    ASSERT_EQ(onTerminal.size(), 11);
    EXPECT_TRUE(onTerminal[0].startsWith("Device recognized.")) << onTerminal[0].toStdString();
    EXPECT_TRUE(onTerminal[2].startsWith("address 1\t115200 8N2\tPT-300"))
        << onTerminal[2].toStdString();
    EXPECT_EQ(onTerminal[4], "DAMPING\t2.5 s\nOUTPUT_MODE\t0-10 V\n");
    EXPECT_TRUE(onTerminal[8].endsWith("all written and verified\n"))
        << onTerminal[8].toStdString();
    EXPECT_EQ(onTerminal[9], onTerminal[4]) << "the saved values, applied";
    EXPECT_EQ(Results(rtuUrl), onTerminal);
    EXPECT_EQ(Results(tcpUrl), onTerminal);
}

// A serial device server passes a slow device's late answers on as a serial line does: at
// TIMEOUT=100 against a device 180 ms late, every register read over rtu+tcp holds its own
// value (the same texts as with a timeout that waits long enough), never its neighbour's.
TEST_F(CliNetworkTest, ALateAnswerOverRtuOverTcpIsNeverTakenForAnotherRegister) {
    StartSimulator({"--delay", "180"});
    const QStringList read{"read", "DAMPING", "SERIAL_NUMBER", "RANGE_LOW", "RANGE_HIGH"};
    const auto run = [&](const QString& timeout) {
        QProcess cli;
        cli.start(TestPaths::Bin("brevlo-cli"),
                  read + QStringList{"--port", rtuUrl, "--timeout", timeout, "--log"});
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(120000));
        return Outcome{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                       QString::fromUtf8(cli.readAllStandardError())};
    };
    const Outcome patient = run(QStringLiteral("1000"));
    ASSERT_EQ(patient.status, 0) << patient.err.toStdString();
    ASSERT_EQ(patient.out.count('\n'), 4) << patient.out.toStdString();
    const Outcome hurried = run(QStringLiteral("100"));
    EXPECT_EQ(hurried.status, 0) << hurried.err.toStdString();
    EXPECT_EQ(hurried.out, patient.out) << hurried.err.toStdString();
    EXPECT_TRUE(hurried.err.contains(
        QRegularExpression("slave 1 answered after [0-9]+ ms; TIMEOUT is 100 ms")))
        << hurried.err.toStdString();
}

// link-check measures the round trip over either kind and says which kind it used; over Modbus
// TCP it says nothing of an adapter's echo or a turnaround on a wire it cannot see, and a silent
// unit names the unit identifier and the port's kind.
TEST_F(CliNetworkTest, TheLinkCheckMeasuresTheRoundTripOverEitherKind) {
    StartSimulator();
    struct Case {
        const char* name;
        QString url;
        const char* kind;
        const char* first; // what the first line says of the line
        bool echoLines;
    };
    const Case cases[] = {
        {"Modbus TCP", tcpUrl, "modbus-tcp", "Modbus TCP (the gateway's line settings)", false},
        {"RTU over TCP", rtuUrl, "rtu-over-tcp",
         "RTU over TCP, waits as for 115200 bit/s (the server's line settings)", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome text = Cli({"link-check", "--requests", "3"}, test.url);
        ASSERT_EQ(text.status, 0) << text.err.toStdString();
        EXPECT_TRUE(text.out.startsWith(
            QStringLiteral("port %1, %2, slave 1; reading register 0").arg(test.url, test.first)))
            << text.out.toStdString();
        EXPECT_TRUE(text.out.contains("round trip: minimum ")) << text.out.toStdString();
        EXPECT_TRUE(text.out.contains("(3 of 3 answered)"));
        EXPECT_EQ(text.out.contains("adapter echoes requests"), test.echoLines);
        EXPECT_EQ(text.out.contains("turnaround (end of the request"), test.echoLines);

        const Outcome json = Cli({"link-check", "--requests", "3", "--json"}, test.url);
        ASSERT_EQ(json.status, 0) << json.err.toStdString();
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(document["portKind"].toString(), test.kind);
        EXPECT_TRUE(document["ok"].toBool());
        EXPECT_EQ(document["answered"].toInt(), 3);

        const Outcome silent =
            Cli({"link-check", "--requests", "1", "--listen", "0", "--slave", "9"}, test.url);
        EXPECT_EQ(silent.status, 1);
        EXPECT_TRUE(silent.out.contains("check the slave address (the unit identifier), the "
                                        "port's kind"))
            << silent.out.toStdString() << silent.err.toStdString();
    }
}

// Over the network the line's rate and parity are the server's: the scan tries addresses only.
TEST_F(CliNetworkTest, TheScanOverANetworkPortTriesAddressesOnly) {
    StartSimulator({"--slave", "3"});
    for (const QString& url : {rtuUrl, tcpUrl}) {
        SCOPED_TRACE(url.toStdString());
        const Outcome outcome = Cli({"scan", "--json", "--addresses", "1-5"}, url);
        ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
        const QJsonObject document = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
        const QJsonArray devices = document["devices"].toArray();
        ASSERT_EQ(devices.size(), 1) << outcome.out.toStdString();
        EXPECT_EQ(devices[0].toObject()["address"].toInt(), 3);
        EXPECT_EQ(devices[0].toObject()["model"].toString(), "PT-300");
        EXPECT_EQ(devices[0].toObject()["rate"].toInt(), 115200) << "the stored setting only";
    }
}

// socat as a serial device server: a TCP port passed through to the simulator's terminal.
// With -b1 every byte travels in a segment of its own.
TEST_F(CliNetworkTest, RtuOverTcpThroughSocatGivesThePseudoTerminalsResults) {
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty())
        GTEST_SKIP() << "socat is not installed (scripts/install-deps installs it)";
    StartSimulator();
    const QStringList onTerminal = Results(pty);
    for (const QStringList& buffering : {QStringList{}, QStringList{"-b1"}}) {
        SCOPED_TRACE(buffering.join(' ').toStdString());
        const uint16_t port = FreePort();
        // Each connection in a child of its own, one at a time as on a serial device server:
        // two children on the one terminal would take each other's answers. -t 0: a child
        // ends as soon as its client has gone.
        ChildProcess server(socat,
                            buffering + QStringList{"-t", "0",
                                                    QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,"
                                                                   "reuseaddr,fork,max-children=1")
                                                        .arg(port),
                                                    QStringLiteral("FILE:%1,raw,echo=0").arg(pty)});
        // The bound is a safety net only.
        ASSERT_TRUE(LoopbackPorts::WaitUntilListening(port, std::chrono::seconds(30)))
            << "socat did not listen";
        // socat is one more process between the link and the device, scheduled as a loaded
        // machine pleases (one wake-up a byte with -b1): the timeout leaves it room, as a user
        // would for a server on a busy network. What the results are does not depend on it.
        EXPECT_EQ(Results(QStringLiteral("rtu+tcp://127.0.0.1:%1").arg(port), "3000"), onTerminal);
    }
}

TEST_F(CliNetworkTest, ARefusingHostIsPortTroubleNamedWithHostAndPort) {
    const uint16_t port = FreePort();
    const QString where = QStringLiteral("127.0.0.1:%1").arg(port);
    for (const QString& url : {"tcp://" + where, "rtu+tcp://" + where}) {
        const Outcome outcome = Cli({"identify"}, url);
        EXPECT_EQ(outcome.status, 2) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(English(TextId::NetworkConnectionRefused, where)))
            << outcome.err.toStdString();
    }
    // A name that is no network address is a usage error, never a device file.
    const Outcome outcome = Cli({"identify"}, "rtu+tcp://127.0.0.1");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains("rtu+tcp://HOST:PORT")) << outcome.err.toStdString();
}

// Modbus TCP sent to an RTU over TCP server gets silence: the message names the other kind.
TEST_F(CliNetworkTest, ASilentServerOfTheOtherKindIsNamed) {
    StartSimulator();
    const QString where = HostAndPort(rtuUrl);
    const Outcome outcome = Cli({"identify"}, "tcp://" + where);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.contains(English(TextId::SilentServerOtherKind, rtuUrl)))
        << outcome.err.toStdString();
}

// The simulator serves one connection at a time, as many gateways: a second client is closed.
TEST_F(CliNetworkTest, ASecondClientOfAOneConnectionServerIsToldWhy) {
    StartSimulator();
    const QString where = HostAndPort(tcpUrl);
    const int first = ConnectTo(where.section(':', 1).toUShort());
    ASSERT_GE(first, 0);
    const Outcome outcome = Cli({"identify"}, tcpUrl);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.contains(English(TextId::NetworkConnectionClosed, where)))
        << outcome.err.toStdString();
    close(first);
    EXPECT_EQ(Cli({"identify"}, tcpUrl).status, 0) << "the next operation connects again";
}

// The simulator is killed while the CLI waits for an answer (each answer comes a second late):
// the write fails, nothing is reported done, and the message names host and port.
TEST_F(CliNetworkTest, AServerKilledMidOperationFailsItHonestly) {
    for (const bool modbusTcp : {true, false}) {
        SCOPED_TRACE(modbusTcp ? "tcp" : "rtu+tcp");
        StartSimulator({"--delay", "1000"});
        const QString url = modbusTcp ? tcpUrl : rtuUrl;
        QProcess cli;
        cli.setReadChannel(QProcess::StandardError);
        cli.start(TestPaths::Bin("brevlo-cli"),
                  {"write", "--log", "DAMPING=2.5", "OUTPUT_MODE=0-10 V", "--port", url, "--baud",
                   "115200", "--parity", "none", "--stop-bits", "2", "--timeout", "3000"});
        cli.closeWriteChannel();
        // Killed once the first answer has come: the operation is under way.
        const QString firstAnswer = QString::fromUtf8(TextId::English(TextId::LogValueRead));
        QString log;
        while (!log.contains(firstAnswer) && cli.state() != QProcess::NotRunning) {
            if (!cli.canReadLine() && !cli.waitForReadyRead(60000))
                break;
            while (cli.canReadLine())
                log += QString::fromUtf8(cli.readLine());
        }
        ASSERT_TRUE(log.contains(firstAnswer)) << log.toStdString();
        simulator.reset(); // SIGTERM first: the simulator stops at once, mid-answer
        ASSERT_TRUE(cli.waitForFinished(120000));
        log += QString::fromUtf8(cli.readAllStandardError());
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        EXPECT_EQ(cli.exitCode(), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(English(TextId::NetworkConnectionClosed, HostAndPort(url))))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QString::fromUtf8(TextId::English(TextId::LogWritingDone))));
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
}

} // namespace
