// The trend chart as a user handles it: a band dragged with the mouse and the wheel zoom the
// time axis, Pause holds the view while the data grows, and a failed read leaves a gap in the
// drawn line, not a line across it.
#include "GuiTest.h"

#include "monitoring/TrendData.h"
#include "ui/TrendChart.h"

#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>

namespace {

class TrendChartTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
        LoadStrings(1);
        chart = std::make_unique<TTrendChart>(nullptr);
        data.SetStartUtc(
            QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.000Z"), Qt::ISODateWithMs));
        chart->SetData(&data);
        chart->SetWindowMs(0);
        chart->resize(900, 500);
    }

    // Ticks one a second from the next second on; Hole where the device did not answer.
    void AddTicks(const std::vector<double>& values) {
        for (const double value : values) {
            data.Add(next, {value});
            next += 1000;
        }
    }

    // The share of the plot's width, as an x coordinate.
    [[nodiscard]] int X(double share) const {
        const QRect plot = chart->PlotRect();
        return plot.left() + static_cast<int>(std::lround(share * (plot.width() - 1)));
    }

    Monitoring::TrendData data{
        {Monitoring::TrendSeries{"PRESSURE", "bar", std::nullopt, std::nullopt}}};
    qint64 next = 0;
    // Made in SetUp, once the application exists.
    std::unique_ptr<TTrendChart> chart;
};

TEST_F(TrendChartTest, ABandAndTheWheelZoomTheTimeAxisAndUndoGoesBack) {
    AddTicks(std::vector<double>(101, 5.0)); // 0 to 100 s
    EXPECT_EQ(chart->ShownSpan(), std::make_pair(qint64(0), qint64(100001)));

    QTest::mousePress(chart.get(), Qt::LeftButton, {}, QPoint(X(0.2), 200));
    QTest::mouseMove(chart.get(), QPoint(X(0.5), 260));
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, QPoint(X(0.5), 260));
    ASSERT_TRUE(chart->Zoomed());
    const auto [from, to] = chart->ShownSpan();
    EXPECT_NEAR(from, 20000, 200);
    EXPECT_NEAR(to, 50000, 200);

    // The time under the mouse stays where it is; the span becomes 0.8 of what it was.
    const QPoint at(X(0.5), 250);
    QWheelEvent wheel(QPointF(at), QPointF(chart->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart.get(), &wheel);
    const auto [zoomedFrom, zoomedTo] = chart->ShownSpan();
    EXPECT_NEAR(zoomedTo - zoomedFrom, 0.8 * (to - from), 50);
    EXPECT_NEAR((zoomedFrom + zoomedTo) / 2.0, (from + to) / 2.0, 200);

    // A click without a drag is no zoom.
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(X(0.7), 200));
    EXPECT_EQ(chart->ShownSpan(), std::make_pair(zoomedFrom, zoomedTo));

    chart->ResetZoom();
    EXPECT_FALSE(chart->Zoomed());
    EXPECT_EQ(chart->ShownSpan(), std::make_pair(qint64(0), qint64(100001)));
}

TEST_F(TrendChartTest, PauseHoldsTheViewWhileTheDataGrows) {
    chart->SetWindowMs(60000);
    AddTicks(std::vector<double>(30, 1.0));
    chart->SetPaused(true);
    const auto held = chart->ShownSpan();
    AddTicks(std::vector<double>(30, 2.0));
    EXPECT_EQ(chart->ShownSpan(), held);
    chart->SetPaused(false);
    EXPECT_EQ(chart->ShownSpan().second, data.LastMs() + 1) << "resumed, it follows again";
    EXPECT_EQ(chart->ShownSpan().second - chart->ShownSpan().first, 60000);
}

// Ten good seconds, ten without an answer, ten good: in the middle of the gap no pixel of the
// plot has the line's colour, though the values before and after are equal (a joined line
// would run straight across).
TEST_F(TrendChartTest, AFailedReadLeavesAGapInTheLine) {
    std::vector<double> values(30, 7.0);
    for (size_t n = 10; n < 20; ++n)
        values[n] = Monitoring::TrendData::Hole;
    values[0] = 0;   // so that 7 is not the axis' middle only
    values[29] = 10; // and the line has some height
    AddTicks(values);
    QImage image(chart->size(), QImage::Format_ARGB32);
    chart->render(&image);
    const QColor line = TrendColour(0, chart->palette().color(QPalette::Base));
    const auto coloured = [&](int x) {
        int count = 0;
        const QRect plot = chart->PlotRect();
        for (int y = plot.top() + 1; y < plot.bottom(); ++y)
            if (image.pixel(x, y) == line.rgb())
                ++count;
        return count;
    };
    EXPECT_GT(coloured(X(5.0 / 29)), 0) << "the line is drawn where there are values";
    EXPECT_EQ(coloured(X(14.5 / 29)), 0) << "nothing is drawn across the gap";
    EXPECT_GT(coloured(X(25.0 / 29)), 0);
}

} // namespace
