#include "PagesAgainstSimulator.h"

#include "ChildLookup.h"
#include "GridInput.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/CategoryPanels.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterGrid.h"
#include "ui/TrendChart.h"
#include "ui/TrendWindow.h"
#include "ui/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

using Ctranslationcontroller::GetString;

namespace {

// Addresses of the PT-300 (data/descriptors/PT-300.dsx).
constexpr uint16_t PressureRegister = 32;
constexpr uint16_t DampingRegister = 41;

// The trend window of the configuration page of the simulated PT-300, opened with a click on
// "Trend…". Its ticks follow the description's refresh interval (one a second), so the test
// waits for ticks, never for a time.
class TrendWindowTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        page = OpenOnConfigurationPage(QStringLiteral("PT-300"));
        ASSERT_NE(page, nullptr);
        UserPrompts::TakeShown();
        // The pressure climbs by itself, so that the chart has a line that moves.
        simulator.Device().SetMovingRegister(PressureRegister, [](auto age) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(age).count();
            return static_cast<uint16_t>(200 + (ms / 100) % 300);
        });
        GridInput::Click(&Child<QPushButton>(*page, "ButtonTrend"));
        Settle();
        trend = page->Trend();
        ASSERT_NE(trend, nullptr);
    }

    // Until the trend holds that many ticks; false when it does not within a minute.
    bool WaitForTicks(size_t ticks) {
        for (int round = 0; round < 6000 && trend && trend->Data().Ticks() < ticks; ++round)
            QTest::qWait(10);
        return trend && trend->Data().Ticks() >= ticks;
    }

    size_t SeriesIndex(const QString& identifier) const {
        for (size_t s = 0; s < trend->Data().Series().size(); ++s)
            if (trend->Data().Series()[s].identifier == identifier)
                return s;
        return SIZE_MAX;
    }

    size_t ReadsOf(uint16_t address) {
        size_t count = 0;
        for (const std::vector<uint8_t>& frame : simulator.Device().FramesReceived()) {
            if (frame.size() < 6 || frame[1] != 3)
                continue;
            const int first = frame[2] << 8 | frame[3];
            const int quantity = frame[4] << 8 | frame[5];
            if (address >= first && address < first + quantity)
                ++count;
        }
        return count;
    }

    TFrameConfiguration* page = nullptr;
    QPointer<TTrendWindow> trend;
};

TEST_F(TrendWindowTest, DrawsTheListsNumbersAndAsksTheDeviceOncePerTick) {
    ASSERT_TRUE(WaitForTicks(2));
    const size_t pressure = SeriesIndex(QStringLiteral("PRESSURE"));
    ASSERT_NE(pressure, SIZE_MAX);
    EXPECT_NE(SeriesIndex(QStringLiteral("SENSOR_TEMPERATURE")), SIZE_MAX);
    EXPECT_EQ(SeriesIndex(QStringLiteral("STATUS_FLAGS")), SIZE_MAX) << "a bit field is no line";
    EXPECT_FALSE(Child<QTimer>(*page, "TimerMonitoring").isActive())
        << "the trend reads the list while it is open";

    // Between two ticks: the list shows what the trend drew, and each tick asked the device for
    // the pressure once, not once for the trend and once for the list.
    simulator.Device().ClearFrames();
    const size_t before = trend->Data().Ticks();
    ASSERT_TRUE(WaitForTicks(before + 2));
    size_t read = 0;
    for (size_t tick = before; tick < before + 2; ++tick)
        read += std::isnan(trend->Data().ValueAt(pressure, tick)) ? 0 : 1;
    EXPECT_EQ(ReadsOf(PressureRegister), read);
    const TMonitoringList& list = Child<TMonitoringList>(*page, "ListMonitoring");
    const int row = list.FindRegister(QStringLiteral("PRESSURE"));
    ASSERT_GE(row, 0);
    const double shown = QLocale().toDouble(list.Value(row).section(' ', 0, 0));
    EXPECT_EQ(shown, trend->Data().ValueAt(pressure, trend->Data().Ticks() - 1))
        << list.Value(row).toStdString();

    // Closing the window gives the list back to the page's timer.
    trend->close();
    Settle();
    EXPECT_EQ(page->Trend(), nullptr);
    EXPECT_TRUE(Child<QTimer>(*page, "TimerMonitoring").isActive());
}

// Record… and Stop through real clicks: the file holds the header and a whole row per tick
// recorded, and the window says how many; a write from the page is marked with its texts.
TEST_F(TrendWindowTest, RecordsThroughItsButtonsAndMarksTheUsersWrite) {
    ASSERT_TRUE(WaitForTicks(1));
    const QString csv = Folder(QStringLiteral("trend.csv"));
    UserPrompts::SetNextFileName(csv);
    GridInput::Click(&Child<QPushButton>(*trend, "ButtonRecord"));
    EXPECT_TRUE(trend->Recording());
    EXPECT_FALSE(Child<QPushButton>(*trend, "ButtonRecord").isEnabled());
    const size_t first = trend->Data().Ticks();

    // DAMPING from 2.0 s to 3.5 s on the Analogue output screen, typed and written.
    QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(1);
    ASSERT_NE(tree, nullptr);
    GridInput::Click(tree, tree->topLevelItem(0));
    Settle();
    TRegisterGrid& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    ASSERT_TRUE(GridInput::Type(grid, grid.FindKey("DAMP"), "3.5", GridInput::Finish::Enter));
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
    Settle();
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 35);
    ASSERT_EQ(trend->Data().Marks().size(), 1u);
    EXPECT_EQ(trend->Data().Marks()[0].identifier, "DAMPING");
    EXPECT_EQ(trend->Data().Marks()[0].oldText, "2.0 s");
    EXPECT_EQ(trend->Data().Marks()[0].newText, "3.5 s") << "as the grid shows it";

    ASSERT_TRUE(WaitForTicks(first + 2));
    GridInput::Click(&Child<QPushButton>(*trend, "ButtonStop"));
    EXPECT_FALSE(trend->Recording());
    const size_t recorded = trend->Data().Ticks() - first;
    const QList<QByteArray> lines = TestFiles::Read(csv).split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(recorded) + 2) << TestFiles::Read(csv).data();
    EXPECT_EQ(lines[0], "time_utc,elapsed_ms,PRESSURE,SENSOR_TEMPERATURE [°C],STATUS_FLAGS,status");
    EXPECT_TRUE(lines.last().isEmpty()) << "the last row ends in its line feed";
    EXPECT_EQ(Child<QLabel>(*trend, "LabelRecording").text(),
              GetString(TextId::TrendRecordingComplete)
                  .replace("[PARAM]", csv)
                  .replace("[VALUE]", QString::number(recorded)));
}

// The two exports through their buttons: the picture is a PNG of the chart, the data the
// shown span's ticks as the chart holds them.
TEST_F(TrendWindowTest, ExportsThePictureAndTheShownData) {
    ASSERT_TRUE(WaitForTicks(2));
    const QString png = Folder(QStringLiteral("trend.png"));
    UserPrompts::SetNextFileName(png);
    GridInput::Click(&Child<QPushButton>(*trend, "ButtonExportPicture"));
    EXPECT_TRUE(TestFiles::Read(png).startsWith("\x89PNG"));

    const QString csv = Folder(QStringLiteral("shown.csv"));
    UserPrompts::SetNextFileName(csv);
    const auto [from, to] = trend->Chart()->ShownSpan();
    const QByteArray expected = trend->Data().Csv(from, to);
    GridInput::Click(&Child<QPushButton>(*trend, "ButtonExportData"));
    EXPECT_EQ(TestFiles::Read(csv), expected);
    EXPECT_GE(expected.count('\n'), 3);

    // A file that cannot be written is said, not taken for saved.
    UserPrompts::TakeShown();
    UserPrompts::SetNextFileName(Folder(QStringLiteral("missing/shown.csv")));
    GridInput::Click(&Child<QPushButton>(*trend, "ButtonExportData"));
    const QStringList shown = UserPrompts::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(GetString(TextId::TrendDataNotSaved).section('[', 0, 0)))
        << shown.first().toStdString();
}

TEST_F(TrendWindowTest, LeavingThePageEndsTheRecordingCleanly) {
    ASSERT_TRUE(WaitForTicks(1));
    const QString csv = Folder(QStringLiteral("left.csv"));
    ASSERT_TRUE(trend->StartRecording(csv));
    ASSERT_TRUE(WaitForTicks(trend->Data().Ticks() + 1));
    // The page's timer, watched until the page itself is gone.
    QPointer<QTimer> timer = &Child<QTimer>(*page, "TimerMonitoring");
    bool readAfterLeaving = false;
    QObject::connect(timer, &QTimer::timeout, [&] { readAfterLeaving = true; });
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonStart"));
    EXPECT_FALSE(timer && timer->isActive()) << "the list is not read for a page that was left";
    Settle();
    EXPECT_TRUE(trend.isNull()) << "the window closed with the page";
    EXPECT_FALSE(readAfterLeaving);
    const QByteArray content = TestFiles::Read(csv);
    EXPECT_TRUE(content.endsWith('\n'));
    EXPECT_GE(content.count('\n'), 2);
}

// The chart with a moving value at 1024 x 768, in English and German, with a write marked and
// the cursor over it; saved for people to look at.
TEST_F(TrendWindowTest, Screenshots) {
    ASSERT_TRUE(WaitForTicks(6));
    trend->MarkWrite(QStringLiteral("DAMPING"), QStringLiteral("2.0 s"), QStringLiteral("3.5 s"));
    ASSERT_TRUE(WaitForTicks(trend->Data().Ticks() + 4));
    trend->resize(1024, 768);
    trend->show();
    Settle();
    TTrendChart* chart = trend->Chart();
    // Over the newest ticks, where the cursor box has values to show.
    const QPoint over(chart->PlotRect().right() - 40, chart->PlotRect().center().y());
    for (const auto& [language, name] : {std::pair{1, "en"}, std::pair{3, "de"}}) {
        Cconfigurationcontroller::SetLanguage(language);
        trend->ApplyCaptions();
        QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(chart->mapToGlobal(over)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        Settle();
        const QString path = TestPaths::Bin(QStringLiteral("screenshots/trend-") + name + ".png");
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(trend->grab().save(path)) << path.toStdString();
    }
    Cconfigurationcontroller::SetLanguage(1);
    EXPECT_FALSE(chart->accessibleName().isEmpty());
    for (QPushButton* button : trend->findChildren<QPushButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
}

} // namespace
