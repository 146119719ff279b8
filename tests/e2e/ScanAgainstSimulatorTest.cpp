#include "ChildProcess.h"
#include "CliSimulatorFixture.h"
#include "LoopbackPorts.h"
#include "PagesAgainstSimulator.h"

#include "ChildLookup.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/PosixSerialPort.h"
#include "communication/ScanPlan.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchdevice.h"
#include "ui/Psearchprogress.h"
#include "ui/RegisterGrid.h"

#include "TestPaths.h"
#include "foundation/TextId.h"

#include <QCommandLinkButton>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using Ctranslationcontroller::GetString;

namespace {

// A terminal for a program's standard error: the test reads what the program shows there.
class PseudoTerminal {
public:
    ~PseudoTerminal() {
        if (master_ >= 0)
            ::close(master_);
    }
    bool Open() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        return master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0;
    }
    [[nodiscard]] QString SlavePath() const { return QString::fromLocal8Bit(::ptsname(master_)); }
    // What arrived within waitMs.
    QString ReadAvailable(int waitMs) {
        QByteArray text;
        pollfd ready{master_, POLLIN, 0};
        while (::poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN)) {
            char chunk[4096];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            text.append(chunk, qsizetype(n));
            waitMs = 0;
        }
        return QString::fromUtf8(text);
    }

private:
    int master_ = -1;
};

// Addresses of the PT-300 (data/descriptors/PT-300.dsx).
constexpr uint16_t DecimalsRegister = 21;

// A PT-300 that a batch gave address 37 and a mistaken write left at 19200 8E1, while the
// settings still say 115200 8N1, address 1.
class ScanPageTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        LoadModel(QStringLiteral("PT-300"));
        simulator.Device().SetSlaveAddress(37);
        LineExpectation own;
        own.rate = 19200;
        own.parity = SerialParity::Even;
        own.garbage = true;
        simulator.Server().SetLineExpectation(own);
        OpenWindow();
        // A silent device costs three timeouts per register in the search.
        SetTimeout(50);
    }
};

TEST_F(ScanPageTest, TheScanFindsTheDeviceStoresItsSettingsAndThePagesReachIt) {
    // Each probe waits the 50 ms TIMEOUT set above: a few settings and addresses around the
    // device's keep the scan short.
    ScanPlan::Limits near;
    near.baudIndices = {3, 4, 7};
    near.parityIndices = {0, 2};
    near.firstAddress = 30;
    near.lastAddress = 40;
    TFrameSearch::SetScanLimitsForTests(near);
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    EXPECT_EQ(Child<QLabel>(*progress, "LabelStatus").text(),
              GetString(TextId::NoCommunication) + '\n' +
                  Ccommunicationcontroller::LastFailureText());
    ASSERT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    EXPECT_EQ(Child<QCommandLinkButton>(*progress, "ButtonScan").text(),
              GetString(TextId::ScanAllSettings));

    // What the page shows while it scans.
    QString shownWhileScanning;
    bool cancelShown = false;
    bool searchEnabled = true;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (shownWhileScanning.isEmpty()) {
            shownWhileScanning = Child<QLabel>(*progress, "LabelStatus").text();
            cancelShown = Child<QPushButton>(*progress, "ButtonCancelScan").isVisible();
            searchEnabled =
                Child<QToolButton>(*page->SearchButtonView(), "ButtonSearchDevice").isEnabled();
        }
    });
    watcher.start(50);
    QTest::mouseClick(&Child<QCommandLinkButton>(*progress, "ButtonScan"), Qt::LeftButton);
    Settle();
    watcher.stop();
    EXPECT_TRUE(shownWhileScanning.startsWith(GetString(TextId::ScanProgress).left(8)))
        << shownWhileScanning.toStdString();
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(searchEnabled);

    ASSERT_NE(page->SearchDeviceView(), nullptr)
        << Child<QLabel>(*progress, "LabelStatus").text().toStdString();
    EXPECT_EQ(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName(),
              QStringLiteral("PT-300"));
    EXPECT_TRUE(
        Child<QLabel>(*progress, "LabelStatus").text().contains(QStringLiteral("19200 8E1")));
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    const ConnectionSettings stored = Cconfigurationcontroller::GetConnectionSettings();
    EXPECT_EQ(stored.baudIndex, 4);
    EXPECT_EQ(stored.parityIndex, 0);
    EXPECT_EQ(stored.stopBits, 0);
    EXPECT_EQ(stored.slaveAddress, 37);

    // Every page now reaches the device: a write of the configuration page arrives.
    TFrameConfiguration* configuration = ShowConfigurationPage();
    ASSERT_NE(configuration, nullptr);
    const int row =
        Child<TRegisterGrid>(*configuration, "EditorScreen").FindKey(QStringLiteral("DEC"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(
        Child<TRegisterGrid>(*configuration, "EditorScreen").EditValue(row, QStringLiteral("2")));
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 2);

    // Closing the window writes the settings found to default.ini.
    window->close();
    window.reset();
    QSettings ini(Folder(QStringLiteral("default.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("COMMUNICATION/ADDRESS")).toInt(), 37);
    EXPECT_EQ(ini.value(QStringLiteral("COMMUNICATION/BAUDRATE")).toInt(), 4);
    EXPECT_EQ(ini.value(QStringLiteral("COMMUNICATION/PARITY")).toInt(), 0);
}

TEST_F(ScanPageTest, CancelStopsTheScanAtOnceAndLeavesThePortFree) {
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    ASSERT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    std::chrono::steady_clock::time_point cancelled;
    QTimer::singleShot(300, [&] {
        cancelled = std::chrono::steady_clock::now();
        QTest::mouseClick(&Child<QPushButton>(*progress, "ButtonCancelScan"), Qt::LeftButton);
    });
    QTest::mouseClick(&Child<QCommandLinkButton>(*progress, "ButtonScan"), Qt::LeftButton);
    const auto stopped = std::chrono::steady_clock::now();
    // "At once" against a whole scan of every setting, which takes minutes; the margin leaves
    // room for a loaded machine.
    EXPECT_LT(stopped - cancelled, std::chrono::seconds(3));
    EXPECT_EQ(Child<QLabel>(*progress, "LabelStatus").text(), GetString(TextId::ScanCancelled));
    EXPECT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    EXPECT_FALSE(Child<QPushButton>(*progress, "ButtonCancelScan").isVisible());
    // The settings stay as they were, and the port is free for whoever comes next.
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().slaveAddress, 1);
    PosixSerialPort port;
    EXPECT_TRUE(port.Open(simulator.PortPath()));
}

// Over a network port the line's rate and parity are the server's: the page offers to search
// the addresses, says where it looks by the port's name, finds the device at its address and
// keeps the stored line settings.
class ScanOverNetworkTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        LoadModel(QStringLiteral("PT-300"));
        simulator.Device().SetSlaveAddress(37);
    }
};

TEST_F(ScanOverNetworkTest, TheScanTriesTheAddressesThroughThePortAndFindsTheDevice) {
    ScanPlan::Limits near;
    near.firstAddress = 30;
    near.lastAddress = 40;
    TFrameSearch::SetScanLimitsForTests(near);
    for (const auto kind :
         {SimulatorServer::TcpKind::ModbusTcp, SimulatorServer::TcpKind::RtuOverTcp}) {
        const QString url = simulator.Url(kind);
        SCOPED_TRACE(url.toStdString());
        ASSERT_FALSE(url.isEmpty()) << "the simulator serves no network port";
        OpenWindow();
        SetTimeout(50);
        ConnectionSettings before = Cconfigurationcontroller::GetConnectionSettings();
        before.portName = url;
        before.slaveAddress = 1;
        Cconfigurationcontroller::SetConnectionSettings(before);
        TFrameSearch* page = ShowSearchPage();
        ASSERT_NE(page, nullptr);
        TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
        QCommandLinkButton& scan = Child<QCommandLinkButton>(*progress, "ButtonScan");
        ASSERT_TRUE(scan.isVisible());
        EXPECT_EQ(scan.text(), GetString(TextId::ScanAllAddresses));

        QStringList shownWhileScanning;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            shownWhileScanning << Child<QLabel>(*progress, "LabelStatus").text();
        });
        watcher.start(20);
        QTest::mouseClick(&scan, Qt::LeftButton);
        Settle();
        watcher.stop();
        // Whichever addresses the watcher happened to see, each was said with the port.
        int lookingThroughThePort = 0;
        for (int address = near.firstAddress; address <= 37; ++address)
            lookingThroughThePort += int(shownWhileScanning.contains(
                GetString(TextId::ScanProgress)
                    .replace(QStringLiteral("[PARAM]"), url)
                    .replace(QStringLiteral("[VALUE]"), QString::number(address))));
        EXPECT_GT(lookingThroughThePort, 0)
            << shownWhileScanning.join(QLatin1Char('|')).toStdString();

        ASSERT_NE(page->SearchDeviceView(), nullptr)
            << Child<QLabel>(*progress, "LabelStatus").text().toStdString();
        EXPECT_TRUE(Child<QLabel>(*progress, "LabelStatus")
                        .text()
                        .startsWith(GetString(TextId::ScanDeviceFound)
                                        .replace(QStringLiteral("[PARAM]"), url)
                                        .replace(QStringLiteral("[VALUE]"), QStringLiteral("37"))))
            << Child<QLabel>(*progress, "LabelStatus").text().toStdString();
        ConnectionSettings expected = before;
        expected.slaveAddress = 37;
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), expected);
        window->close();
        window.reset();
        Settle();
    }
}

// A server that refuses the connection: the page names it and says why no scan could help,
// in the words of a connection, and offers none.
TEST_F(ScanOverNetworkTest, ARefusedConnectionIsNamedAndNoScanIsOffered) {
    const uint16_t port = LoopbackPorts::FreePort();
    const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    OpenWindow();
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = url;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    const QString status = Child<QLabel>(*progress, "LabelStatus").text();
    EXPECT_TRUE(status.contains(
        GetString(TextId::NetworkConnectionRefused)
            .replace(QStringLiteral("[PARAM]"), QStringLiteral("127.0.0.1:%1").arg(port))))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(GetString(TextId::ScanCannotHelpConnection)))
        << status.toStdString();
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
}

// The search page when the port itself is the trouble: it says what is wrong with the port and
// does not offer the scan, which could not help.
TEST_F(ScanPageTest, APortAnotherProgramHoldsIsNamedAndNoScanIsOffered) {
    ChildProcess holder(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("exec 3<>\"$0\"; echo held; exec sleep 60"),
                         simulator.PortPath()});
    ASSERT_TRUE(holder.ReadLine().has_value());
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    const QString status = Child<QLabel>(*progress, "LabelStatus").text();
    EXPECT_TRUE(status.contains(QStringLiteral("sleep"))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(GetString(TextId::ScanCannotHelpPort))) << status.toStdString();
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
}

// brevlo-cli scan against brevlo-sim as separate programs.
class CliScanTest : public CliSimulatorFixture {
protected:
    // The fixture's line (115200, no parity, two stop bits) without a timeout: each probe waits
    // the scan's own 20 ms.
    [[nodiscard]] QStringList Line() const {
        return {"--port", link, "--baud", "115200", "--parity", "none", "--stop-bits", "2"};
    }
    Run Scan(const QStringList& arguments) {
        return Cli(QStringList{"scan"} + arguments + Line(), false);
    }

    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };
    // With standard error apart.
    Outcome ScanWithErrors(const QStringList& arguments) {
        QProcess cli;
        cli.start(TestPaths::Bin("brevlo-cli"), QStringList{"scan"} + arguments + Line());
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(60000));
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }
};

TEST_F(CliScanTest, FindsTheDeviceWhereItIsAndItsOptionsReachIt) {
    StartSimulator({"--slave", "37", "--rate", "19200", "--parity", "even", "--garbage"});
    Run run = Scan({"--addresses", "30-40", "--json"});
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    const QJsonArray devices = Json(run)["devices"].toArray();
    ASSERT_EQ(devices.size(), 1);
    const QJsonObject found = devices[0].toObject();
    EXPECT_EQ(found["address"].toInt(), 37);
    EXPECT_EQ(found["rate"].toInt(), 19200);
    EXPECT_EQ(found["parity"].toString(), QStringLiteral("even"));
    EXPECT_EQ(found["stopBits"].toInt(), 1);
    EXPECT_EQ(found["model"].toString(), QStringLiteral("PT-300"));
    // The settings say two stop bits: the options name the one the device was found with.
    const QString options = found["options"].toString();
    EXPECT_EQ(options, QStringLiteral("-b 19200 -P even --stop-bits 1 -a 37"));

    const QStringList there = QStringList{"--port", link, "--stop-bits", "2"} + options.split(' ');
    run = Cli(QStringList{"write", "DAMPING=2.5"} + there, false);
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_EQ(Cli(QStringList{"read", "DAMPING"} + there, false).output, "DAMPING\t2.5 s\n");
}

TEST_F(CliScanTest, AllFindsBothDevicesOfOneLineAndShowsTheIdentifierAsIdentifyDoes) {
    StartSimulator({"--slave", "197", "--also-slave", "200"});
    const Run run =
        Scan({"--all", "--rates", "115200", "--parities", "none", "--addresses", "195-205"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // Found at the stored two stop bits, and not again at one stop bit.
    EXPECT_EQ(run.output, "address 197\t115200 8N2\tPT-300\tidentifier 0x0300\t-b 115200 -P "
                          "none -a 197\n"
                          "address 200\t115200 8N2\tPT-300\tidentifier 0x0300\t-b 115200 -P "
                          "none -a 200\n");
}

TEST_F(CliScanTest, ASilentLineEndsWithNoDeviceFoundAndTheSettingsTried) {
    StartSimulator({"--silent"});
    const Run run = Scan(
        {"--json", "--rates", "9600,115200", "--parities", "even,none", "--addresses", "1-20"});
    EXPECT_EQ(run.status, 1);
    const QJsonObject document = Json(run);
    EXPECT_TRUE(document["error"].toString().startsWith("no device found"));
    QStringList tried;
    for (const auto& setting : document["settingsTried"].toArray())
        tried << setting.toString();
    EXPECT_EQ(tried,
              QStringList({"115200 8N2", "9600 8E1", "9600 8N1", "115200 8N1", "115200 8E1"}));
}

// Devices answer 1 to 20 ms after the request: one that takes 15 ms is found at a fast and at a
// slow rate, and one slower still once --timeout allows for it.
TEST_F(CliScanTest, LateDevicesAreFound) {
    const struct {
        QStringList simulator;
        QStringList scan;
        int status;
    } cases[] = {
        {{"--delay", "15"}, {"--rates", "115200", "--parities", "none"}, 0},
        {{"--delay", "15", "--rate", "9600", "--parity", "even"},
         {"--rates", "9600", "--parities", "even"},
         0},
        {{"--delay", "150"}, {"--rates", "115200", "--parities", "none", "--timeout", "20"}, 1},
        {{"--delay", "150"}, {"--rates", "115200", "--parities", "none", "--timeout", "400"}, 0},
    };
    for (const auto& c : cases) {
        StartSimulator(c.simulator);
        const Run run = Scan(c.scan + QStringList{"--addresses", "1-3"});
        EXPECT_EQ(run.status, c.status)
            << c.simulator.join(' ').toStdString() << " / " << c.scan.join(' ').toStdString()
            << ": " << run.output.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(run.output.startsWith("address 1\t")) << run.output.toStdString();
        }
        simulator.reset();
    }
}

TEST_F(CliScanTest, TheTraceShowsTheScansFramesAndNoProgressWithoutATerminal) {
    StartSimulator({"--slave", "2"});
    const Outcome run = ScanWithErrors(
        {"--trace", "--rates", "115200", "--parities", "none", "--addresses", "1-2"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Address 1 stays silent; address 2 answers with the PT-300's identifier.
    const QRegularExpression sent(QStringLiteral("ms sent 01 03 00 00 00 01 84 0A\n"));
    const QRegularExpression answer(
        QStringLiteral("ms recv 02 03 02 03 00 [0-9A-F]{2} [0-9A-F]{2}\n"));
    EXPECT_TRUE(run.err.contains(sent)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(answer)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("scanning"))) << run.err.toStdString();
}

// On a terminal the scan shows where it is, how far and how long is left; Ctrl-C ends it with
// what was tried. With --json the terminal gets no progress.
TEST_F(CliScanTest, ATerminalFollowsTheScanAndCtrlCSaysWhatWasTried) {
    StartSimulator({"--silent"});
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Open());

    QProcess cli;
    cli.setStandardErrorFile(terminal.SlavePath());
    cli.start(TestPaths::Bin("brevlo-cli"), QStringList{"scan"} + Line());
    QString shown;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!shown.contains(QStringLiteral(" left")) && std::chrono::steady_clock::now() < limit)
        shown += terminal.ReadAvailable(100);
    ASSERT_TRUE(shown.contains(QStringLiteral("scanning 115200 8N2, address 1: 1 of 6175, 0:00 "
                                              "so far, about ")))
        << shown.toStdString();
    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 130);
    shown += terminal.ReadAvailable(200);
    EXPECT_TRUE(shown.contains(QStringLiteral("brevlo-cli scan: interrupted on ") + link +
                               QStringLiteral("; settings tried: 115200 8N2 (the last at ")))
        << shown.toStdString();

    QProcess quiet;
    quiet.setStandardErrorFile(terminal.SlavePath());
    quiet.start(TestPaths::Bin("brevlo-cli"),
                QStringList{"scan", "--json", "--rates", "115200", "--parities", "none",
                            "--addresses", "1-20"} +
                    Line());
    ASSERT_TRUE(quiet.waitForFinished(60000));
    EXPECT_EQ(quiet.exitCode(), 1);
    shown = terminal.ReadAvailable(200);
    EXPECT_FALSE(shown.contains(QStringLiteral("scanning"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("no device found"))) << shown.toStdString();
}

// The port is the trouble, not the device: status 2, as for every other command, with the
// link's reason.
TEST_F(CliScanTest, APortThatAnotherProgramHoldsFailsAtOnceNamingIt) {
    StartSimulator({});
    ChildProcess holder(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; echo $$; exec sleep 60"), link});
    const auto holderPid = holder.ReadLine();
    ASSERT_TRUE(holderPid.has_value());
    const auto start = std::chrono::steady_clock::now();
    const Run run = Scan({"--json"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "the scan went on probing a port it cannot open";
    EXPECT_EQ(run.status, 2);
    const QString error = Json(run)["error"].toString();
    EXPECT_EQ(error, "The serial port " + link + " is in use by another program: sleep (pid " +
                         *holderPid + "). Close that program first.");
}

// A copy of the program with its own default.ini: --store puts the settings found there (and
// keeps the rest of the file), so the next command reaches the device without options; the
// scan's port reasons come in the language of the settings.
TEST_F(CliScanTest, StoreWritesTheSettingsFoundBesideTheProgram) {
    StartSimulator({"--slave", "37", "--rate", "19200", "--parity", "even"});
    const QString ini = folder.filePath("default.ini");
    auto writeSettings = [&](int language) {
        return ProgramWithSettings("[INTERFACE]\nLANGUAGE=" + QString::number(language) +
                                   "\n[COMMUNICATION]\nPORT=" + link +
                                   "\nBAUDRATE=7\nDATABITS=3\nPARITY=2\nSTOPBITS=1\nTIMEOUT=300\n"
                                   "ADDRESS=1\n[MINE]\nkept=yes\n");
    };
    const QString program = writeSettings(1);

    ChildProcess scan(program, {"scan", "--store", "--rates", "19200,115200", "--parities",
                                "even,none", "--addresses", "30-40"});
    EXPECT_EQ(scan.ReadAll(),
              "address 37\t19200 8E1\tPT-300\tidentifier 0x0300\t-b 19200 -P even --stop-bits 1 "
              "-a 37\nstored in default.ini: 19200 8E1, address 37\n");
    EXPECT_EQ(scan.Wait(), 0);
    {
        QSettings stored(ini, QSettings::IniFormat);
        EXPECT_EQ(stored.value("COMMUNICATION/BAUDRATE").toInt(), 4);
        EXPECT_EQ(stored.value("COMMUNICATION/PARITY").toInt(), 0);
        EXPECT_EQ(stored.value("COMMUNICATION/STOPBITS").toInt(), 0);
        EXPECT_EQ(stored.value("COMMUNICATION/ADDRESS").toInt(), 37);
        EXPECT_EQ(stored.value("COMMUNICATION/TIMEOUT").toInt(), 300);
        EXPECT_EQ(stored.value("MINE/kept").toString(), "yes");
    }
    ChildProcess identify(program, {"identify"});
    identify.ReadAll();
    EXPECT_EQ(identify.Wait(), 0);

    writeSettings(3);
    const QString missing = folder.filePath("ttyNONE");
    ChildProcess german(program, {"scan", "--json", "--port", missing});
    Run run;
    run.output = german.ReadAll();
    run.status = german.Wait();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Json(run)["error"].toString(),
              "Die serielle Schnittstelle " + missing + " gibt es nicht.");
}

} // namespace
