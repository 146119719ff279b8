// bench-trend: redrawing a day of samples (3 series of 86,400 points, one a second) into an
// 800-pixel-wide trend offscreen, against the same data drawn as a plain polyline of every
// point (what a chart without the per-column reduction does), measured in the same run; and
// the memory per stored point. Prints figures; not a timed test.
//
// Usage: bench-trend [ROUNDS]   (default 20)

#include "monitoring/TrendData.h"
#include "ui/TrendChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

Monitoring::TrendData ADay() {
    Monitoring::TrendData data({Monitoring::TrendSeries{"PRESSURE", "bar", 0.0, 40.0},
                                Monitoring::TrendSeries{"SENSOR_TEMPERATURE", "°C", {}, {}},
                                Monitoring::TrendSeries{"FLOW", "m³/h", {}, {}}});
    data.SetStartUtc(
        QDateTime::fromString(QStringLiteral("2026-03-01T00:00:00.000Z"), Qt::ISODateWithMs));
    for (qint64 n = 0; n < 86400; ++n) {
        const double t = double(n);
        // One failed read in a thousand, so that the holes cost what they cost.
        const double hole = n % 1000 == 999 ? Monitoring::TrendData::Hole : 0;
        data.Add(n * 1000, {20 + 10 * std::sin(t / 3600) + hole, 25 + std::fmod(t, 600) / 60,
                            3 + std::sin(t / 7) + hole});
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const Monitoring::TrendData data = ADay();
    TTrendChart chart(nullptr);
    chart.SetData(&data);
    chart.SetWindowMs(0); // the whole day
    // The plot 800 pixels wide.
    chart.resize(800, 480);
    chart.resize(800 + (800 - chart.PlotRect().width()), 480);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);

    chart.render(&image); // warm up: fonts, caches
    Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        chart.render(&image);
    const double trendMs = Milliseconds(start) / rounds;

    // The reduction alone: what the redraw costs before any painting.
    start = Clock::now();
    size_t columns = 0;
    for (int round = 0; round < rounds; ++round)
        for (size_t s = 0; s < 3; ++s) {
            (void)data.Extent(s, 0, 86400 * 1000);
            columns += data.Reduce(s, 0, 86400 * 1000, chart.PlotRect().width()).size();
        }
    const double reduceMs = Milliseconds(start) / rounds;

    // The peer: every point of every series as one polyline each, on the same image size.
    const QRect plot = chart.PlotRect();
    std::vector<QPolygonF> lines(3);
    start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (size_t s = 0; s < 3; ++s) {
            const auto extent = data.Extent(s, 0, 86400 * 1000);
            QPolygonF& line = lines[s];
            line.clear();
            for (size_t tick = 0; tick < data.Ticks(); ++tick) {
                const double value = data.ValueAt(s, tick);
                if (std::isnan(value))
                    continue;
                line << QPointF(plot.left() + double(tick) / data.Ticks() * plot.width(),
                                plot.bottom() - (value - extent->first) /
                                                    (extent->second - extent->first) *
                                                    plot.height());
            }
            painter.setPen(QPen(Qt::blue, 1.5));
            painter.drawPolyline(line);
        }
    }
    const double polylineMs = Milliseconds(start) / rounds;

    std::printf("bench-trend: 3 series x 86400 points into a %d-pixel plot, %d rounds\n",
                plot.width(), rounds);
    std::printf("  trend redraw:        %8.2f ms  (%.3f of a 16 ms frame)\n", trendMs,
                trendMs / 16.0);
    std::printf("  of which the reduction: %5.2f ms (%zu columns)\n", reduceMs, columns / rounds);
    std::printf("  every-point polyline: %7.2f ms\n", polylineMs);
    std::printf("  trend / polyline:     %7.3f\n", trendMs / polylineMs);
    std::printf("  memory per stored point: %.2f bytes\n", data.BytesPerPoint());
    return 0;
}
