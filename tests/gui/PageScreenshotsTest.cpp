#include "GuiTest.h"

#include "ChildLookup.h"
#include "SimulatorThread.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "sim/DeviceModel.h"
#include "ui/CategoryPanels.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterGrid.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

// Pictures of the search page in both views and of the configuration page, with a simulated
// sample transmitter on the line, in English and in Portuguese, saved in the build folder's
// "screenshots".
namespace {

class PageScreenshotsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(simulator.IsRunning());
        UseShippedStrings();
        CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
        CopyFolder(TestPaths::Bin(QStringLiteral("descriptors")), QStringLiteral("descriptors"));
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots")));
    }

    // The simulated device becomes the model, with the values of its sample file if it has one.
    void Simulate(const QString& model, const QString& values = QString()) {
        const Device description = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin(QStringLiteral("descriptors/%1.dsx").arg(model)));
        QString error;
        ASSERT_TRUE(DeviceModel::Load(simulator.Device(), description, values, {}, &error))
            << error.toStdString();
    }

    // The simulator's pseudo-terminal unless another port is given.
    void WriteSettings(int languageNumber, const QString& port = QString()) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\nAUTOSAVE=2\n[COMMUNICATION]\nPORT=%2\n"
                                 "STOPBITS=0\nTIMEOUT=5000\n")
                      .arg(languageNumber)
                      .arg(port.isEmpty() ? simulator.PortPath() : port)
                      .toUtf8());
    }

    // The configuration page with its monitoring list filled; the monitoring pane keeps its
    // narrow restored width.
    void SaveConfiguration(TFormMain& window, const QString& language, const QString& name) {
        window.resize(1000, 680);
        window.ShowConfigurationPage();
        Settle();
        auto* page = static_cast<TFrameConfiguration*>(window.CurrentPage());
        page->MonitoringTick();
        Save(window, language, name);
        ExpectMonitoringReadable(*page);
    }

    // Every monitored row shows at least its mnemonic and its whole value.
    static void ExpectMonitoringReadable(TFrameConfiguration& page) {
        TMonitoringList& list = Child<TMonitoringList>(page, "ListMonitoring");
        const QFontMetrics metrics = list.fontMetrics();
        for (int row = 0; row < list.rowCount(); ++row) {
            const QString key = list.Key(row);
            const QString mnemonic = key.mid(key.lastIndexOf(QStringLiteral(" (")) + 2).chopped(1);
            EXPECT_TRUE(list.ShownKey(row).contains(mnemonic)) << key.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(list.Value(row)),
                      list.TextWidth(TRegisterGrid::ValueColumn))
                << list.Value(row).toStdString();
        }
    }

    static void Save(QWidget& widget, const QString& language, const QString& name) {
        Settle();
        SaveScreenshot(widget, language + '-' + name);
    }

    // The search page on a device that answers nothing, with a short timeout.
    void SearchASilentDevice(TFormMain& window) {
        SimulatorFaults silent;
        silent.silent = true;
        simulator.Device().SetFaults(silent);
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.timeout = 20;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        window.ShowSearchPage();
    }

    void TakeAll(int languageNumber, const QString& language) {
        Simulate(QStringLiteral("PT-300"),
                 TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")));
        WriteSettings(languageNumber);
        TFormMain window;
        window.show();
        Settle();
        // The silent line first: the search view with its outcome.
        SearchASilentDevice(window);
        Save(window, language, QStringLiteral("search"));

        simulator.Device().SetFaults(SimulatorFaults());
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.timeout = 5000;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        window.ShowSearchPage();
        ASSERT_NE(static_cast<TFrameSearch*>(window.CurrentPage())->SearchDeviceView(), nullptr);
        Save(window, language, QStringLiteral("search-device"));

        window.resize(1000, 680);
        window.ShowConfigurationPage();
        Settle();
        auto* page = static_cast<TFrameConfiguration*>(window.CurrentPage());
        QTreeWidget* output = Child<TCategoryPanels>(*page, "PanelCategories").Tree(1);
        output->setCurrentItem(output->topLevelItem(0));
        Child<TRegisterGrid>(*page, "EditorScreen").setCurrentCell(1, TRegisterGrid::ValueColumn);
        page->MonitoringTick();
        Save(window, language, QStringLiteral("configuration"));
        EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").rowCount(), 3);
        ExpectMonitoringReadable(*page);
        window.close();
    }

    // Another sample model: its picture on the search page and its configuration page.
    void TakeModel(const QString& model) {
        Simulate(model);
        const QString lower = model.toLower();
        for (const auto& [languageNumber, language] :
             {std::pair{1, QStringLiteral("en")}, std::pair{0, QStringLiteral("pt")}}) {
            WriteSettings(languageNumber);
            TFormMain window;
            window.show();
            Settle();
            window.ShowSearchPage();
            auto* search = static_cast<TFrameSearch*>(window.CurrentPage());
            ASSERT_NE(search->SearchDeviceView(), nullptr) << model.toStdString();
            Save(window, language, QStringLiteral("search-device-") + lower);
            SaveConfiguration(window, language, QStringLiteral("configuration-") + lower);
            window.close();
        }
    }

    // Also served on 127.0.0.1, for the pictures over a network port.
    SimulatorThread simulator{1, 0, true};
};

TEST_F(PageScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

TEST_F(PageScreenshotsTest, Portuguese) {
    TakeAll(0, QStringLiteral("pt"));
}

TEST_F(PageScreenshotsTest, TemperatureTransmitter) {
    TakeModel(QStringLiteral("TT-100"));
}

TEST_F(PageScreenshotsTest, FlowTransmitter) {
    TakeModel(QStringLiteral("FT-50"));
}

// The search page over a Modbus TCP gateway, in English and German: while it looks for the
// device, once it has found it, and when the device behind the gateway is silent (the one view
// that names the port).
TEST_F(PageScreenshotsTest, SearchOverANetworkPort) {
    Simulate(QStringLiteral("PT-300"),
             TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")));
    const QString url = simulator.Url(SimulatorServer::TcpKind::ModbusTcp);
    ASSERT_FALSE(url.isEmpty());
    for (const auto& [languageNumber, language] :
         {std::pair{1, QStringLiteral("en")}, std::pair{3, QStringLiteral("de")}}) {
        WriteSettings(languageNumber, url);
        LoadStrings(languageNumber);
        TFormMain window;
        window.show();
        Settle();
        // The search runs within ShowSearchPage: the picture of it looking is taken from a timer
        // while the page lets events through.
        QTimer looking;
        looking.setInterval(0);
        QObject::connect(&looking, &QTimer::timeout, [&, language = language] {
            auto* page = qobject_cast<TFrameSearch*>(window.CurrentPage());
            if (page && Child<QLabel>(*page, "LabelStatus").text() ==
                            Ctranslationcontroller::GetString(TextId::LookingForDevice)) {
                looking.stop();
                SaveScreenshot(window, language + QStringLiteral("-search-network-looking"));
            }
        });
        looking.start();
        window.ShowSearchPage();
        looking.stop();
        auto* search = static_cast<TFrameSearch*>(window.CurrentPage());
        ASSERT_NE(search->SearchDeviceView(), nullptr);
        Save(window, language, QStringLiteral("search-network-device"));

        SearchASilentDevice(window);
        Save(window, language, QStringLiteral("search-network-silent"));
        const QString status = Child<QLabel>(*window.CurrentPage(), "LabelStatus").text();
        EXPECT_TRUE(status.contains(url.section(QStringLiteral("//"), 1))) << status.toStdString();
        // The scan tries no rates behind a gateway: its button does not offer them.
        EXPECT_EQ(Child<QCommandLinkButton>(*window.CurrentPage(), "ButtonScan").text(),
                  Ctranslationcontroller::GetString(TextId::ScanAllAddresses));
        simulator.Device().SetFaults(SimulatorFaults());
        window.close();
    }
}

} // namespace
