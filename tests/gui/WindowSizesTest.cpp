/*
 * Each test writes a default.ini that sets the language and points the port at a simulator running
 * on its own thread. It then opens a main window, whose search page must find the simulated
 * device. The window is resized to the parameter size and walked through the search, configuration
 * and batch pages. Each page is settled and saved as a screenshot before its layout is checked.
 * SetUp loads the simulator from the shipped PT-300 description and a sample configuration, so
 * both languages meet the same device.
 */
#include "GuiTest.h"

#include "ChildLookup.h"
#include "SimulatorThread.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "sim/DeviceModel.h"
#include "ui/Fbatch.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/LcdFont.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <string>

// The window at the common small screen sizes, 1024 by 768 and 1366 by 768, in English and in
// German: every page is readable (whole monitoring names, no clipped grid row, the description
// and the log with room to show text). Pictures are saved in the build folder's
// "screenshots/sizes".
namespace {

// A screen size in pixels, passed to the window's resize and written into the test and file names.
struct Size {
    int width;
    int height;
};

class WindowSizesTest : public GuiTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The simulator member is built before SetUp runs and must already be running before the
        // model is loaded into it.
        ASSERT_TRUE(simulator.IsRunning());
        UseShippedStrings();
        CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
        CopyFolder(TestPaths::Bin(QStringLiteral("descriptors")), QStringLiteral("descriptors"));
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots/sizes")));
        const Device description = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin(QStringLiteral("descriptors/PT-300.dsx")));
        QString error;
        // The simulated device is filled from the description and the sample configuration. On
        // failure the error text is printed.
        ASSERT_TRUE(DeviceModel::Load(
            simulator.Device(), description,
            TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")), {}, &error))
            << error.toStdString();
    }

    // Settling first lets the layout that follows a resize or page switch finish before the
    // picture is taken. For example, English at 1024 by 768 on the search page is saved as
    // sizes/en-1024x768-search.
    void Save(QWidget& window, const QString& language, const QString& page) {
        Settle();
        const Size size = GetParam();
        SaveScreenshot(window, QStringLiteral("sizes/%1-%2x%3-%4")
                                   .arg(language)
                                   .arg(size.width)
                                   .arg(size.height)
                                   .arg(page));
    }

    // Every row of the grid is as high as its text and inside the grid's height or reachable
    // by scrolling; the key column shows its whole key.
    static void ExpectGridReadable(const TRegisterGrid& grid) {
        const QFontMetrics metrics = grid.fontMetrics();
        // Keys are drawn in the LCD font at 12 points, so each row must fit both that font and the
        // grid's own.
        const QFontMetrics keys(LcdFont::At(12));
        for (int row = 0; row < grid.rowCount(); ++row) {
            EXPECT_GE(grid.rowHeight(row), std::max(metrics.height(), keys.height())) << row;
            EXPECT_GE(grid.columnWidth(TRegisterGrid::KeyColumn),
                      keys.horizontalAdvance(grid.Key(row)))
                << grid.Key(row).toStdString();
        }
        // The viewport must show at least three rows of the default height.
        EXPECT_GE(grid.viewport()->height(), 3 * grid.verticalHeader()->defaultSectionSize());
    }

    void Take(int languageNumber, const QString& language) {
        const Size size = GetParam();
        // The settings file is written before the window is built, so each window starts with this
        // language and port.
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\nAUTOSAVE=2\nAUTOWRITE=1\n"
                                 "[COMMUNICATION]\nPORT=%2\nSTOPBITS=0\nTIMEOUT=5000\n")
                      .arg(languageNumber)
                      .arg(simulator.PortPath())
                      .toUtf8());
        TFormMain window;
        window.show();
        Settle();
        window.ShowSearchPage();
        // The unchecked cast relies on the search page being current. The assert then requires
        // that the opening search found the simulator.
        ASSERT_NE(static_cast<TFrameSearch*>(window.CurrentPage())->SearchDeviceView(), nullptr);
        // A page under the feature bar opens at the design size or larger.
        EXPECT_GE(window.width(), 784);
        EXPECT_GE(window.height(), 562);
        window.resize(size.width, size.height);
        Save(window, language, QStringLiteral("search"));

        window.ShowConfigurationPage();
        Settle();
        auto* page = static_cast<TFrameConfiguration*>(window.CurrentPage());
        // One monitoring round is run by hand, so the list holds its rows before the screenshot
        // and the checks.
        page->MonitoringTick();
        Save(window, language, QStringLiteral("configuration"));
        ExpectGridReadable(Child<TRegisterGrid>(*page, "EditorScreen"));
        TMonitoringList& monitoring = Child<TMonitoringList>(*page, "ListMonitoring");
        for (int row = 0; row < monitoring.rowCount(); ++row)
            EXPECT_EQ(monitoring.ShownKey(row), monitoring.Key(row));
        EXPECT_GE(Child<QTextEdit>(*page, "EditDescription").viewport()->width(), 150);
        EXPECT_GE(Child<QPlainTextEdit>(*page, "MemoLog").viewport()->height(),
                  3 * Child<QPlainTextEdit>(*page, "MemoLog").fontMetrics().height());

        // The next file-name prompt is answered with the sample configuration, which the batch
        // page asks for on opening.
        UserPrompts::SetNextFileName(
            TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")));
        window.ShowBatchPage();
        Settle();
        auto* batch = dynamic_cast<TFrameBatch*>(window.CurrentPage());
        ASSERT_NE(batch, nullptr);
        Save(window, language, QStringLiteral("batch"));
        ExpectGridReadable(Child<TRegisterGrid>(*batch, "EditorScreen"));
        window.close();
    }

    SimulatorThread simulator;
};

TEST_P(WindowSizesTest, English) {
    Take(1, QStringLiteral("en"));
}

TEST_P(WindowSizesTest, German) {
    Take(3, QStringLiteral("de"));
}

// The name generator turns the sizes into test names such as English/1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, WindowSizesTest,
                         ::testing::Values(Size{1024, 768}, Size{1366, 768}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
