#include "GuiTest.h"

#include "SimulatorThread.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "sim/DeviceModel.h"
#include "ui/CategoryPanels.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/RegisterGrid.h"

#include <QDir>
#include <QTreeWidget>

// Pictures of the search page in both views and of the configuration page, with the simulated
// PT-300 on the line, in English and in Portuguese, saved in the build folder's "screenshots".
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
        const Device model = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin(QStringLiteral("descriptors/PT-300.dsx")));
        QString error;
        ASSERT_TRUE(DeviceModel::Load(
            simulator.Device(), model,
            TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")), {}, &error));
    }

    static void Save(QWidget& widget, const QString& language, const QString& name) {
        Settle();
        const QString path =
            TestPaths::Bin(QStringLiteral("screenshots/%1-%2.png").arg(language, name));
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    void TakeAll(int languageNumber, const QString& language) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\nAUTOSAVE=2\n[COMMUNICATION]\nPORT=%2\n"
                                 "STOPBITS=0\nTIMEOUT=5000\n")
                      .arg(languageNumber)
                      .arg(simulator.PortPath())
                      .toUtf8());
        TFormMain window;
        window.show();
        Settle();
        // The silent line first: the search view with its outcome.
        SimulatorFaults silent;
        silent.silent = true;
        simulator.Device().SetFaults(silent);
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.timeout = 20;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        window.ShowSearchPage();
        Save(window, language, QStringLiteral("search"));

        simulator.Device().SetFaults(SimulatorFaults());
        settings.timeout = 5000;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        window.ShowSearchPage();
        ASSERT_NE(static_cast<TFrameSearch*>(window.CurrentPage())->SearchDeviceView(), nullptr);
        Save(window, language, QStringLiteral("search-device"));

        window.resize(1000, 680);
        window.ShowConfigurationPage();
        Settle();
        auto* page = static_cast<TFrameConfiguration*>(window.CurrentPage());
        QTreeWidget* output = page->PanelCategories->Tree(1);
        output->setCurrentItem(output->topLevelItem(0));
        page->EditorScreen->setCurrentCell(1, TRegisterGrid::ValueColumn);
        page->MonitoringTick();
        Save(window, language, QStringLiteral("configuration"));
        window.close();
    }

    SimulatorThread simulator;
};

TEST_F(PageScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

TEST_F(PageScreenshotsTest, Portuguese) {
    TakeAll(0, QStringLiteral("pt"));
}

} // namespace
