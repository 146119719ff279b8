/*
 * Runs the search page's line scan against a simulated PT-300 that answers only at 9600 8E1 on
 * address 5, while the settings point elsewhere. A screenshot is saved at each stage and the
 * status texts are checked. Each stage changes the stored connection settings and reopens the
 * search page, in a fixed order: a silent search with the scan offered, then a scan that finds the
 * device, then a scan limited to address 2 that finds nothing, then a missing port. Each test runs
 * the sequence for one language number.
 */
#include "GuiTest.h"

#include "ChildLookup.h"
#include "SimulatorThread.h"
#include "TestPaths.h"
#include "communication/ScanPlan.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "sim/DeviceModel.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/Psearchprogress.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Pictures of the search page's line scan: offered after a silent search, under way, the
// device found and nobody found, and a missing port for which none is offered, in English and
// in German, saved in the build folder's
// "screenshots".
namespace {

class ScanScreenshotsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(simulator.IsRunning());
        UseShippedStrings();
        CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
        CopyFolder(TestPaths::Bin(QStringLiteral("descriptors")), QStringLiteral("descriptors"));
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots")));
        const Device description = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin(QStringLiteral("descriptors/PT-300.dsx")));
        QString error;
        // Loaded without a sample values file, only the description.
        ASSERT_TRUE(DeviceModel::Load(simulator.Device(), description, QString(), {}, &error))
            << error.toStdString();
        // At 9600 8E1, address 5, while the settings say 115200 8N1, address 1.
        simulator.Device().SetSlaveAddress(5);
        // Only rate and parity are set; the other fields of the expectation keep their defaults.
        LineExpectation own;
        own.rate = 9600;
        own.parity = SerialParity::Even;
        simulator.Server().SetLineExpectation(own);
    }

    static void Save(QWidget& widget, const QString& language, const QString& name) {
        SaveScreenshot(widget, language + '-' + name);
    }

    void TakeAll(int languageNumber, const QString& language) {
        // Written before TFormMain is built so the window starts from these settings; TIMEOUT=20
        // keeps each unanswered attempt short.
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\nAUTOSAVE=2\n[COMMUNICATION]\nPORT=%2\n"
                                 "BAUDRATE=7\nPARITY=2\nSTOPBITS=0\nTIMEOUT=20\nADDRESS=1\n")
                      .arg(languageNumber)
                      .arg(simulator.PortPath())
                      .toUtf8());
        TFormMain window;
        window.show();
        Settle();
        window.ShowSearchPage();
        Settle();
        auto* page = static_cast<TFrameSearch*>(window.CurrentPage());
        TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
        // The first search at the configured settings gets no answer, which is when the scan
        // button is offered.
        ASSERT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
        Save(window, language, QStringLiteral("scan-offer"));

        bool progressSaved = false;
        // The scan runs inside the click's handling while events are processed, so this timer
        // fires mid-scan; at 600 ms the cancel button shows and the status names 115200 8N1.
        QTimer::singleShot(600, [&] {
            EXPECT_TRUE(Child<QPushButton>(*progress, "ButtonCancelScan").isVisible());
            EXPECT_TRUE(Child<QLabel>(*progress, "LabelStatus")
                            .text()
                            .contains(QStringLiteral("115200 8N1")))
                << Child<QLabel>(*progress, "LabelStatus").text().toStdString();
            Save(window, language, QStringLiteral("scan-progress"));
            // Records that the timer fired before the scan ended, which the check after Settle
            // relies on.
            progressSaved = true;
        });
        QTest::mouseClick(&Child<QCommandLinkButton>(*progress, "ButtonScan"), Qt::LeftButton);
        Settle();
        EXPECT_TRUE(progressSaved);
        ASSERT_NE(page->SearchDeviceView(), nullptr);
        // Found at the setting the simulator expects.
        EXPECT_TRUE(
            Child<QLabel>(*progress, "LabelStatus").text().contains(QStringLiteral("9600 8E1")));
        Save(window, language, QStringLiteral("scan-found"));

        // Nobody at address 2 on any setting: the page says so and lists what it tried.
        ConnectionSettings away = Cconfigurationcontroller::GetConnectionSettings();
        // Back to the settings written to default.ini, so the limited scan starts from the same
        // line.
        away.baudIndex = 7;
        away.parityIndex = 2;
        away.slaveAddress = 1;
        Cconfigurationcontroller::SetConnectionSettings(away);
        ScanPlan::Limits elsewhere;
        // Only address 2 is tried; the device sits at 5, so every setting fails.
        elsewhere.firstAddress = elsewhere.lastAddress = 2;
        TFrameSearch::SetScanLimitsForTests(elsewhere);
        window.ShowSearchPage();
        Settle();
        page = static_cast<TFrameSearch*>(window.CurrentPage());
        progress = &Child<TContainerProgress>(*page, "ContainerProgress");
        QTest::mouseClick(&Child<QCommandLinkButton>(*progress, "ButtonScan"), Qt::LeftButton);
        Settle();
        const QString status = Child<QLabel>(*progress, "LabelStatus").text();
        EXPECT_TRUE(status.startsWith(Ctranslationcontroller::GetString(TextId::ScanNoDeviceFound)))
            << status.toStdString();
        // Every rate with every framing was tried: each is named once.
        EXPECT_TRUE(status.endsWith(QStringLiteral(
            "1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 bit/s; 8N1, 8E1, 8O1")))
            << status.toStdString();
        Save(window, language, QStringLiteral("scan-nothing"));

        // A port that is not there: the page says so, and offers no scan, which cannot help.
        ConnectionSettings missing = Cconfigurationcontroller::GetConnectionSettings();
        // A path inside the test folder that is never created.
        missing.portName = Folder(QStringLiteral("ttyUSB7"));
        Cconfigurationcontroller::SetConnectionSettings(missing);
        window.ShowSearchPage();
        Settle();
        page = static_cast<TFrameSearch*>(window.CurrentPage());
        progress = &Child<TContainerProgress>(*page, "ContainerProgress");
        const QString portStatus = Child<QLabel>(*progress, "LabelStatus").text();
        // The status names the missing port and ends with the text saying a scan cannot help.
        EXPECT_TRUE(portStatus.contains(missing.portName)) << portStatus.toStdString();
        EXPECT_TRUE(
            portStatus.endsWith(Ctranslationcontroller::GetString(TextId::ScanCannotHelpPort)))
            << portStatus.toStdString();
        EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonScan").isVisible());
        Save(window, language, QStringLiteral("scan-port-missing"));
        window.close();
    }

    SimulatorThread simulator;
};

TEST_F(ScanScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

// Language number 3 is the one the screenshots save as "de".
TEST_F(ScanScreenshotsTest, German) {
    TakeAll(3, QStringLiteral("de"));
}

} // namespace
