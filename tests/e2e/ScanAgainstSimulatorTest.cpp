#include "ChildProcess.h"
#include "CliSimulatorFixture.h"
#include "PagesAgainstSimulator.h"

#include "ChildLookup.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/PosixSerialPort.h"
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

#include <QCommandLinkButton>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Ctranslationcontroller::GetString;

namespace {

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
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    EXPECT_EQ(Child<QLabel>(*progress, "LabelStatus").text(),
              GetString(82) + '\n' + Ccommunicationcontroller::LastFailureText());
    ASSERT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    EXPECT_EQ(Child<QCommandLinkButton>(*progress, "ButtonScan").text(), GetString(241));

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
    EXPECT_TRUE(shownWhileScanning.startsWith(GetString(242).left(8)))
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
    EXPECT_LT(stopped - cancelled, std::chrono::milliseconds(100));
    EXPECT_EQ(Child<QLabel>(*progress, "LabelStatus").text(), GetString(245));
    EXPECT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
    EXPECT_FALSE(Child<QPushButton>(*progress, "ButtonCancelScan").isVisible());
    // The settings stay as they were, and the port is free for whoever comes next.
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().slaveAddress, 1);
    PosixSerialPort port;
    EXPECT_TRUE(port.Open(simulator.PortPath()));
}

// brevlo-cli scan against brevlo-sim as separate programs.
class CliScanTest : public CliSimulatorFixture {};

TEST_F(CliScanTest, FindsTheDeviceWhereItIsAndTheOtherCommandsReachItThere) {
    StartSimulator({"--slave", "37", "--rate", "19200", "--parity", "even", "--garbage"});
    // The fixture's settings: 115200, no parity, two stop bits; address 1.
    Run run = Cli({"scan", "--slave", "1", "--json"});
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    const QJsonArray devices = Json(run)["devices"].toArray();
    ASSERT_EQ(devices.size(), 1);
    const QJsonObject found = devices[0].toObject();
    EXPECT_EQ(found["address"].toInt(), 37);
    EXPECT_EQ(found["rate"].toInt(), 19200);
    EXPECT_EQ(found["parity"].toString(), QStringLiteral("even"));
    EXPECT_EQ(found["stopBits"].toInt(), 1);
    EXPECT_EQ(found["model"].toString(), QStringLiteral("PT-300"));

    const QStringList there{"--port", link,      "--baud", "19200",     "--parity",
                            "even",   "--slave", "37",     "--timeout", "300"};
    run = Cli(QStringList{"write", "DAMPING=2.5"} + there, false);
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_EQ(Cli(QStringList{"read", "DAMPING"} + there, false).output, "DAMPING\t2.5 s\n");
}

TEST_F(CliScanTest, AllFindsBothDevicesOfOneLine) {
    StartSimulator({"--slave", "5", "--also-slave", "200"});
    const Run run = Cli({"scan", "--all", "--rates", "115200", "--parities", "none"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.output.toStdString();
    // Found at the stored two stop bits, and not again at one stop bit.
    EXPECT_TRUE(lines[0].startsWith("address 5\t115200 8N2\tPT-300")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("address 200\t115200 8N2\tPT-300")) << lines[1].toStdString();
}

TEST_F(CliScanTest, ASilentLineEndsWithNoDeviceFoundAndTheSettingsTried) {
    StartSimulator({"--silent"});
    const Run run = Cli({"scan", "--json", "--rates", "9600,115200", "--parities", "even,none",
                         "--addresses", "1-20"});
    EXPECT_EQ(run.status, 1);
    const QJsonObject document = Json(run);
    EXPECT_TRUE(document["error"].toString().startsWith("no device found"));
    QStringList tried;
    for (const QJsonValue& setting : document["settingsTried"].toArray())
        tried << setting.toString();
    EXPECT_EQ(tried,
              QStringList({"115200 8N2", "9600 8E1", "9600 8N1", "115200 8N1", "115200 8E1"}));
}

TEST_F(CliScanTest, APortThatAnotherProgramHoldsFailsAtOnceNamingIt) {
    StartSimulator({});
    ChildProcess holder(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; echo held; exec sleep 60"), link});
    ASSERT_TRUE(holder.ReadLine().has_value());
    const auto start = std::chrono::steady_clock::now();
    const Run run = Cli({"scan", "--json"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(run.status, 1);
    const QString error = Json(run)["error"].toString();
    EXPECT_TRUE(error.contains(QStringLiteral("held by sleep"))) << error.toStdString();
}

} // namespace
