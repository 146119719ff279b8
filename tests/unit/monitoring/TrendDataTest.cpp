// What the trend chart draws: the reduction of a series to pixel columns never joins a line
// across a hole, keeps every extreme, and the exported CSV reads like a recording.
#include "monitoring/TrendData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Monitoring::TrendColumn;
using Monitoring::TrendData;
// The tests treat H as a failed read: OneSeries checks values with std::isnan, so a hole is a NaN
// and gets a status text.
constexpr double H = TrendData::Hole;

// Builds one "PRESSURE" series in bar with no limits and adds value n at n * stepMs. For example,
// {1, H, 3} gives ticks at 0, 1000 and 2000 ms, and only the middle one carries a reason.
TrendData OneSeries(const std::vector<double>& values, qint64 stepMs = 1000) {
    TrendData data({Monitoring::TrendSeries{"PRESSURE", "bar", std::nullopt, std::nullopt}});
    for (size_t n = 0; n < values.size(); ++n)
        data.Add(static_cast<qint64>(n) * stepMs, {values[n]},
                 std::isnan(values[n]) ? QStringLiteral("No answer from slave 1.") : QString());
    return data;
}

// The columns as text: "-" empty, "min..max" with "|" before a column the line may not join.
QString Shape(const std::vector<TrendColumn>& columns) {
    // Shape turns the columns into text. For example, columns 1..1, an empty one, and 3..3 after a
    // hole give "1..1 - |3..3".
    QStringList shown;
    for (const TrendColumn& column : columns) {
        // An empty column prints "-" with no break mark, even when breakBefore is set.
        if (!column.any) {
            shown << QStringLiteral("-");
            continue;
        }
        shown << (column.breakBefore ? QStringLiteral("|") : QString()) +
                     QString::number(column.min) + QStringLiteral("..") +
                     QString::number(column.max);
    }
    return shown.join(' ');
}

// Each value sits at n * 1000 ms. Reduce splits the span fromMs..toMs into `columns` equal pixel
// columns, and `shape` is the Shape text expected.
struct ReduceCase {
    const char* name;
    std::vector<double> values; // one a second from 0 s
    qint64 fromMs;
    qint64 toMs;
    int columns;
    const char* shape;
};

class ReduceTest : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReduceTest, GivesEachColumnItsExtremesAndBreaksAtHoles) {
    const ReduceCase& c = GetParam();
    const TrendData data = OneSeries(c.values);
    EXPECT_EQ(Shape(data.Reduce(0, c.fromMs, c.toMs, c.columns)), QString::fromLatin1(c.shape));
}

// For ManyTicksPerColumn, 8000 ms over 2 columns gives 4000 ms each: 5, -7, 9, 1 make -7..9 and 0,
// 2, 8, 3 make 0..8. For EmptyColumns, 2000 ms over 4 columns gives 500 ms each: ticks 0 and 1000
// land in columns 0 and 2, and no break is marked because there was no hole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReduceTest,
    ::testing::Values(
        ReduceCase{"OneTickPerColumn", {1, 2, 3, 4}, 0, 4000, 4, "1..1 2..2 3..3 4..4"},
        ReduceCase{"ManyTicksPerColumnKeepTheirExtremes",
                   {5, -7, 9, 1, 0, 2, 8, 3},
                   0,
                   8000,
                   2,
                   "-7..9 0..8"},
        ReduceCase{"AFailedReadBreaksTheLine", {1, H, 3, 4}, 0, 4000, 4, "1..1 - |3..3 4..4"},
        // The hole lies inside the second column: the line may not enter it from the first.
        ReduceCase{"AHoleInsideAColumnBreaksTheLineIntoIt",
                   {1, 2, H, 4, 5, 6},
                   0,
                   6000,
                   3,
                   "1..2 |4..4 5..6"},
        ReduceCase{"AHoleJustBeforeTheShownSpanBreaksTheFirstColumn",
                   {1, H, 3, 4},
                   2000,
                   4000,
                   2,
                   "|3..3 4..4"},
        ReduceCase{"EmptyColumnsBetweenTicksAreNoHoles", {1, 2}, 0, 2000, 4, "1..1 - 2..2 -"},
        ReduceCase{"NothingOutsideTheSpan", {1, 2, 3, 4}, 1000, 3000, 2, "2..2 3..3"}),
    [](const ::testing::TestParamInfo<ReduceCase>& info) { return info.param.name; });

// Nearest picks by time, holes included. For example, 1400 is nearer 1000, giving tick 1 (a hole).
// 1600 is nearer 2000, giving tick 2. Times outside the ticks clamp to the first or last tick.
TEST(TrendDataTest, TheNearestTickAndTheExtentIgnoreHoles) {
    const TrendData data = OneSeries({4, H, -2, 8, H});
    EXPECT_EQ(data.Nearest(-500), 0u);
    EXPECT_EQ(data.Nearest(1400), 1u);
    EXPECT_EQ(data.Nearest(1600), 2u);
    EXPECT_EQ(data.Nearest(99000), 4u);
    // Over 0..5000 the holes are skipped, so the extent runs from -2 to 8. The span 4000..5000
    // holds only the hole at 4000, so it has no extent.
    const auto extent = data.Extent(0, 0, 5000);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->first, -2);
    EXPECT_EQ(extent->second, 8);
    EXPECT_FALSE(data.Extent(0, 4000, 5000)) << "a span of holes has no extent";
}

// Csv(0, 3000) stops before the tick at 3000. Each time is the start plus its elapsed ms. A unit
// appears in brackets only when it is not empty, and a hole row has empty cells with its reason
// quoted and its inner quotes doubled.
TEST(TrendDataTest, TheExportedRangeReadsLikeARecording) {
    TrendData data({Monitoring::TrendSeries{"PRESSURE", "bar", std::nullopt, std::nullopt},
                    Monitoring::TrendSeries{"SENSOR_TEMPERATURE", "", std::nullopt, 85.0}});
    data.SetStartUtc(
        QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.000Z"), Qt::ISODateWithMs));
    data.Add(0, {25.3, 65.25});
    data.Add(1000, {H, H}, QStringLiteral("No answer from slave 1, \"late\""));
    data.Add(2000, {-0.5, 1e6});
    data.Add(3000, {1, 2});
    EXPECT_EQ(data.Csv(0, 3000),
              "time_utc,elapsed_ms,PRESSURE [bar],SENSOR_TEMPERATURE,status\n"
              "2026-03-01T12:00:00.000Z,0,25.3,65.25,\n"
              "2026-03-01T12:00:01.000Z,1000,,,\"No answer from slave 1, \"\"late\"\"\"\n"
              "2026-03-01T12:00:02.000Z,2000,-0.5,1000000,\n");
}

// A day at one tick a second gives 86400 ticks. Series B holds -n, so the first of its 800 columns
// tops out at 0 and the last bottoms out at -86399. Series C is all holes.
TEST(TrendDataTest, ADayOfThreeSeriesIsHeldCompactlyAndReducedToTheViewsWidth) {
    TrendData data({Monitoring::TrendSeries{"A", "", {}, {}},
                    Monitoring::TrendSeries{"B", "", {}, {}},
                    Monitoring::TrendSeries{"C", "", {}, {}}});
    for (qint64 n = 0; n < 86400; ++n)
        data.Add(n * 1000, {double(n), double(-n), H});
    // A time and a double per tick and series, with the vectors' spare room: under 24 bytes.
    EXPECT_LT(data.BytesPerPoint(), 24.0);
    const auto columns = data.Reduce(1, 0, 86400 * 1000, 800);
    ASSERT_EQ(columns.size(), 800u);
    EXPECT_EQ(columns.front().max, 0);
    EXPECT_EQ(columns.back().min, -86399);
    EXPECT_FALSE(data.Reduce(2, 0, 86400 * 1000, 800)[400].any);
}

} // namespace
