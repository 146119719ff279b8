/*
 * TTrendChart paints trend data it reaches only through the pointer SetData stores, over a time
 * span chosen by a zoom, a pause or a window. Each paint reduces every series to one column per
 * plot pixel. Axes and lines are both built from those columns, followed by the time axis, the
 * value axes, the series, the write marks, the legend and the cursor readout. Dragging with the
 * left button zooms to the dragged range and the wheel zooms about the mouse. SetWindowMs and
 * ResetZoom drop the zoom. Each change of view emits ViewChanged.
 */
#include "ui/TrendChart.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

using Ctranslationcontroller::GetString;

// Pixel width of one value axis. Axes stack outward in pairs, one on the left and one on the
// right.
constexpr int AxisWidth = 58;
// Units beyond this many do not get their own axis; their series share one normalised axis.
constexpr int MaxUnitAxes = 4;
// The narrowest span, in milliseconds, that a drag or wheel zoom may produce.
constexpr qint64 ShortestZoomMs = 200;

// 1, 2 or 5 times a power of ten, the smallest that is at least the step wanted.
double NiceStep(double wanted) {
    // Zero, negative, NaN and infinite requests all fall back to 1.
    if (!(wanted > 0) || !std::isfinite(wanted))
        return 1;
    // For wanted 0.37, power is 0.1; the factors give 0.1, 0.2 and then 0.5, and 0.5 is the first
    // that reaches 0.37.
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= wanted)
            return factor * power;
    return 10 * power;
}

// The smallest listed step, in milliseconds, that is at least the wanted one. Past a day, the step
// rounds up to whole days: 100000000 gives 172800000.
qint64 NiceTimeStep(qint64 wantedMs) {
    static const qint64 steps[] = {100,      200,      500,     1000,    2000,    5000,
                                   10000,    15000,    30000,   60000,   120000,  300000,
                                   600000,   900000,   1800000, 3600000, 7200000, 10800000,
                                   21600000, 43200000, 86400000};
    for (qint64 step : steps)
        if (step >= wantedMs)
            return step;
    return 86400000 * ((wantedMs + 86399999) / 86400000);
}

double Position(double value, double low, double high) {
    // An empty or inverted range puts every value at the middle.
    return high > low ? (value - low) / (high - low) : 0.5;
}

int YOf(const QRect& plot, double value, double low, double high) {
    const double share = Position(value, low, high);
    // Share 0 maps to plot.bottom() and share 1 to the top row, bottom minus (height − 1). Values
    // outside the range land outside the plot, where the clip hides them.
    return plot.bottom() - static_cast<int>(std::lround(share * (plot.height() - 1)));
}

QString NumberText(double value) {
    // The user's locale, as the pages show numbers.
    return QLocale().toString(value, 'g', 6);
}

} // namespace

QColor TrendColour(size_t n, const QColor& background) {
    static const int hues[] = {210, 25, 130, 280, 0, 175, 50, 320};
    // Series past the end of the table reuse its hues from the start, so series 8 gets the same
    // hue as series 0.
    const int hue = hues[n % (sizeof hues / sizeof hues[0])];
    // Darker lines on a light background, lighter ones on a dark theme.
    const bool dark = background.lightness() < 128;
    // Saturation stays fixed, and only the lightness changes with the background.
    return QColor::fromHsl(hue, 200, dark ? 170 : 95);
}

TTrendChart::TTrendChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChartTrend"));
    // Mouse tracking lets plain moves, without a button held, update the cursor readout.
    setMouseTracking(true);
    setMinimumSize(320, 200);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // The rubber band is a child of the chart; it shows the drag while a zoom is being chosen.
    band = new QRubberBand(QRubberBand::Rectangle, this);
}

void TTrendChart::SetData(const Monitoring::TrendData* newData) {
    // Only the pointer is kept. A null pointer makes the chart show its nothing-to-draw text.
    data = newData;
    update();
}

void TTrendChart::SetWindowMs(qint64 ms) {
    // Negative windows clamp to 0, which means the whole recording. A new window drops any zoom.
    windowMs = qMax<qint64>(0, ms);
    zoomed.reset();
    update();
    emit ViewChanged();
}

void TTrendChart::SetPaused(bool pause) {
    // The end is frozen only on the change into pause, and it is read before paused is set. It is
    // therefore the live end, or the zoom's end while zoomed. Pausing again keeps the earlier end.
    if (pause && !paused)
        pausedEndMs = ShownSpan().second;
    paused = pause;
    update();
    emit ViewChanged();
}

void TTrendChart::ResetZoom() {
    zoomed.reset();
    update();
    emit ViewChanged();
}

std::pair<qint64, qint64> TTrendChart::ShownSpan() const {
    // A zoom overrides both the pause and the window.
    if (zoomed)
        return *zoomed;
    const qint64 first = data ? data->FirstMs() : 0;
    // The newest tick lies inside the span: its end is exclusive.
    const qint64 end = paused ? pausedEndMs : (data ? data->LastMs() + 1 : 1);
    // With data from 0 to 9999 ms and a 5000 ms window, the span is [5000, 10000). A window longer
    // than the data starts before the first tick.
    if (windowMs > 0)
        return {end - windowMs, end};
    // Without a window the whole recording is shown, and the span is at least 1 ms wide.
    return {first, qMax(end, first + 1)};
}

QRect TTrendChart::PlotRect() const {
    const QFontMetrics metrics = fontMetrics();
    // Counts up to MaxUnitAxes series toward axis room; the margins follow from that count.
    const int axes = data ? static_cast<int>(qMin<size_t>(data->Series().size(), MaxUnitAxes)) : 0;
    // Slots 0 and 2 sit on the left and 1 and 3 on the right. With 3, left is 8 + 58·2 = 124 and
    // right is 8 + 58 = 66. Even with 0, one axis width stays on the left.
    const int left = 8 + AxisWidth * qMax(1, (axes + 1) / 2);
    const int right = 8 + AxisWidth * (axes / 2);
    // The top leaves two text lines for the legend and the unit captions. The bottom leaves one
    // for the time labels.
    const int top = metrics.height() * 2 + 10;
    const int bottom = metrics.height() + 12;
    return rect().adjusted(left, top, -right, -bottom);
}

qint64 TTrendChart::TimeAtX(int x) const {
    const QRect plot = PlotRect();
    const auto [from, to] = ShownSpan();
    // plot.left() maps to from and the last pixel column to to; x outside the plot extrapolates
    // beyond the span. A plot one pixel wide or narrower maps everything to from.
    const double share = plot.width() > 1 ? double(x - plot.left()) / (plot.width() - 1) : 0;
    return from + static_cast<qint64>(std::llround(share * double(to - from)));
}

// The lowest and highest number of the columns; nothing without any.
std::optional<std::pair<double, double>>
ExtentOf(const std::vector<Monitoring::TrendColumn>& columns) {
    std::optional<std::pair<double, double>> extent;
    for (const Monitoring::TrendColumn& column : columns) {
        // Columns without samples add nothing, so a series with no sample in the span yields no
        // extent.
        if (!column.any)
            continue;
        if (!extent)
            extent = std::make_pair(column.min, column.max);
        extent->first = std::min(extent->first, column.min);
        extent->second = std::max(extent->second, column.max);
    }
    return extent;
}

std::vector<TTrendChart::Axis> TTrendChart::Axes(const std::vector<Columns>& reduced,
                                                 std::vector<int>* axisOfSeries) const {
    std::vector<Axis> axes;
    const std::vector<Monitoring::TrendSeries>& series = data->Series();
    // Every series gets an axis index, since each one is assigned before the loop moves on.
    axisOfSeries->assign(series.size(), -1);
    int normalisedAxis = -1;
    for (size_t s = 0; s < series.size(); ++s) {
        int found = -1;
        // Series of the same unit share one unit axis. The normalised axis is never matched by
        // unit.
        for (size_t a = 0; a < axes.size(); ++a)
            if (!axes[a].normalised && axes[a].unit == series[s].unit)
                found = static_cast<int>(a);
        if (found < 0) {
            // The normalised axis, wherever it sits in the list, does not count toward the limit.
            const int unitAxes = static_cast<int>(axes.size()) - (normalisedAxis >= 0 ? 1 : 0);
            if (unitAxes < MaxUnitAxes) {
                Axis axis;
                axis.unit = series[s].unit;
                // The axis starts inverted, so the first extent sets both ends. An axis that stays
                // inverted had no data and gets 0 to 1 below.
                axis.low = std::numeric_limits<double>::max();
                axis.high = std::numeric_limits<double>::lowest();
                axes.push_back(axis);
                found = static_cast<int>(axes.size()) - 1;
            } else {
                if (normalisedAxis < 0) {
                    Axis axis;
                    axis.normalised = true;
                    axes.push_back(axis);
                    normalisedAxis = static_cast<int>(axes.size()) - 1;
                }
                found = normalisedAxis;
            }
        }
        (*axisOfSeries)[s] = found;
        // Normalised series keep no shared range; paintEvent scales each of them to its own
        // extent.
        if (axes[found].normalised)
            continue;
        if (const auto extent = ExtentOf(reduced[s])) {
            axes[found].low = std::min(axes[found].low, extent->first);
            axes[found].high = std::max(axes[found].high, extent->second);
        }
    }
    for (Axis& axis : axes) {
        if (axis.normalised)
            continue;
        if (axis.low > axis.high) {
            axis.low = 0;
            axis.high = 1;
        }
        // A flat line sits in the middle; otherwise a little room above and below.
        const double span = axis.high - axis.low;
        // A range of 10 to 20 gets a pad of 0.8, giving 9.2 to 20.8. A flat 50 gets 5, giving 45
        // to 55. A flat 0 gets 1, giving −1 to 1.
        const double pad = span > 0 ? span * 0.08 : std::max(1.0, std::fabs(axis.low) * 0.1);
        axis.low -= pad;
        axis.high += pad;
    }
    return axes;
}

void TTrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.base());
    const QRect plot = PlotRect();
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    // With no data, no ticks or no series, only the frame and a message are drawn.
    if (!data || data->Ticks() == 0 || data->Series().empty()) {
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                         GetString(TextId::TrendNothingToDraw));
        return;
    }
    const auto [from, to] = ShownSpan();
    // Each series reduced once to the plot's pixel columns: the axes and the lines both work
    // from these, never from every sample.
    std::vector<Columns> reduced;
    for (size_t s = 0; s < data->Series().size(); ++s)
        reduced.push_back(data->Reduce(s, from, to, plot.width()));
    std::vector<int> axisOfSeries;
    const std::vector<Axis> axes = Axes(reduced, &axisOfSeries);
    DrawTimeAxis(painter, plot, from, to);
    // slot advances only for unit axes, so the normalised axis takes no margin and draws no scale.
    int slot = 0;
    for (size_t a = 0; a < axes.size(); ++a) {
        if (axes[a].normalised)
            continue;
        // The axis takes the colour of its first series, so that a glance pairs them.
        size_t first = 0;
        // Finds the lowest-numbered series on this axis.
        while (first < axisOfSeries.size() && axisOfSeries[first] != static_cast<int>(a))
            ++first;
        DrawValueAxis(painter, plot, axes[a], slot++,
                      TrendColour(first, colours.color(QPalette::Base)));
    }
    painter.save();
    // The clip keeps lines and marks inside the frame; the legend and the readout are drawn after
    // restore, outside it.
    painter.setClipRect(plot.adjusted(1, 1, -1, -1));
    for (size_t s = 0; s < data->Series().size(); ++s) {
        // A copy, so that a normalised series can replace low and high with its own extent without
        // padding and fill the plot height.
        Axis axis = axes[axisOfSeries[s]];
        if (axis.normalised) {
            const auto extent = ExtentOf(reduced[s]);
            axis.low = extent ? extent->first : 0;
            axis.high = extent ? extent->second : 1;
        }
        DrawSeries(painter, plot, s, axis, reduced[s]);
    }
    DrawMarks(painter, plot, from, to);
    painter.restore();
    DrawLegend(painter);
    // The readout shows only while the mouse is inside the plot.
    if (cursor && plot.contains(*cursor))
        DrawCursor(painter, plot, axes, axisOfSeries);
}

void TTrendChart::DrawTimeAxis(QPainter& painter, const QRect& plot, qint64 from, qint64 to) const {
    const QFontMetrics metrics = fontMetrics();
    const QString sample = QStringLiteral("00:00:00 ");
    // Each label is given the width of a sample time plus margin, and the step below keeps labels
    // at least that far apart.
    const int labelWidth = metrics.horizontalAdvance(sample) + 16;
    const qint64 span = qMax<qint64>(1, to - from);
    // For a 60000 ms span, an 80 px label and a 600 px plot, wanted is 8001 ms, which gives a
    // 10000 ms step.
    const qint64 step = NiceTimeStep(span * labelWidth / qMax(1, plot.width()) + 1);
    // The grid lies on whole steps of local time.
    const QDateTime startUtc = data->StartUtc();
    const qint64 offsetMs =
        startUtc.isValid() ? startUtc.toLocalTime().offsetFromUtc() * 1000LL : 0;
    const qint64 startEpoch = startUtc.isValid() ? startUtc.toMSecsSinceEpoch() : 0;
    const qint64 firstLocal = startEpoch + offsetMs + from;
    // Rounds up to the first multiple of step in local epoch time at or after from, then converts
    // back to ms since the start. Grid lines therefore fall on whole local seconds, minutes and
    // hours.
    qint64 tick = ((firstLocal + step - 1) / step) * step - startEpoch - offsetMs;
    const QString format =
        step < 1000 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss");
    for (; tick < to; tick += step) {
        const int x =
            plot.left() + static_cast<int>(double(tick - from) / span * (plot.width() - 1));
        painter.setPen(QPen(palette().color(QPalette::Midlight), 0, Qt::DotLine));
        painter.drawLine(x, plot.top() + 1, x, plot.bottom() - 1);
        painter.setPen(palette().color(QPalette::Text));
        // Without a valid start time, labels show seconds since the start.
        const QString label = startUtc.isValid()
                                  ? startUtc.addMSecs(tick).toLocalTime().toString(format)
                                  : QString::number(tick / 1000.0);
        painter.drawText(QRect(x - labelWidth / 2, plot.bottom() + 4, labelWidth, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

void TTrendChart::DrawValueAxis(QPainter& painter, const QRect& plot, const Axis& axis, int slot,
                                const QColor& colour) const {
    const QFontMetrics metrics = fontMetrics();
    // Even slots go left and odd slots go right. Each pair moves one AxisWidth further out: slot 2
    // sits 58 px left of the plot.
    const bool left = slot % 2 == 0;
    const int offset = AxisWidth * (slot / 2);
    const int x = left ? plot.left() - offset : plot.right() + offset;
    painter.setPen(colour);
    painter.drawLine(x, plot.top(), x, plot.bottom());
    // Aims for one labelled row per three text lines, and never fewer than two rows.
    const int rows = qMax(2, plot.height() / (metrics.height() * 3));
    const double step = NiceStep((axis.high - axis.low) / rows);
    // Starts at the first multiple of step at or above low, so labels fall on round values.
    for (double value = std::ceil(axis.low / step) * step; value <= axis.high; value += step) {
        const int y = YOf(plot, value, axis.low, axis.high);
        painter.setPen(colour);
        painter.drawLine(left ? x - 4 : x, y, left ? x : x + 4, y);
        const QRect box =
            left ? QRect(x - AxisWidth + 2, y - metrics.height() / 2, AxisWidth - 8,
                         metrics.height())
                 : QRect(x + 6, y - metrics.height() / 2, AxisWidth - 8, metrics.height());
        painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         NumberText(std::fabs(value) < step / 1e6 ? 0.0 : value));
        // Only the first axis draws horizontal grid lines, so several axes do not cross-hatch the
        // plot.
        if (slot == 0) {
            painter.setPen(QPen(palette().color(QPalette::Midlight), 0, Qt::DotLine));
            painter.drawLine(plot.left() + 1, y, plot.right() - 1, y);
        }
    }
    // The unit caption sits above the axis, in the top margin PlotRect keeps.
    if (!axis.unit.isEmpty()) {
        painter.setPen(colour);
        const QRect box(left ? x - AxisWidth + 2 : x + 4, plot.top() - metrics.height() - 2,
                        AxisWidth - 6, metrics.height());
        painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, axis.unit);
    }
}

void TTrendChart::DrawSeries(QPainter& painter, const QRect& plot, size_t series, const Axis& axis,
                             const Columns& reduced) const {
    const QColor colour = TrendColour(series, palette().color(QPalette::Base));
    const Monitoring::TrendSeries& about = data->Series()[series];
    // The limits first, so that the line is drawn over them.
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    // Limits outside the axis range are skipped, and so are all limits on the normalised axis,
    // where they would have no scale.
    for (const std::optional<double>& limit : {about.lower, about.upper})
        if (limit && *limit >= axis.low && *limit <= axis.high && !axis.normalised) {
            const int y = YOf(plot, *limit, axis.low, axis.high);
            painter.drawLine(plot.left(), y, plot.right(), y);
        }
    // All segments in one call: a call per segment costs more than the drawing.
    std::vector<QLineF> segments;
    std::vector<QPointF> lonePoints;
    segments.reserve(2 * reduced.size());
    std::optional<QPointF> last;
    for (size_t c = 0; c < reduced.size(); ++c) {
        const Monitoring::TrendColumn& column = reduced[c];
        if (!column.any)
            continue;
        // x is the centre of pixel column c.
        const double x = plot.left() + static_cast<double>(c) + 0.5;
        const QPointF first(x, YOf(plot, column.first, axis.low, axis.high));
        // Joins the previous column's last value to this column's first value, unless a break lies
        // between them.
        if (last && !column.breakBefore)
            segments.emplace_back(*last, first);
        const int top = YOf(plot, column.max, axis.low, axis.high);
        const int bottom = YOf(plot, column.min, axis.low, axis.high);
        // A vertical stroke from min to max shows every sample the column holds.
        if (top != bottom)
            segments.emplace_back(QPointF(x, top), QPointF(x, bottom));
        else if (!last || column.breakBefore)
            lonePoints.push_back(first); // a lone value between holes still shows
        last = QPointF(x, YOf(plot, column.last, axis.low, axis.high));
    }
    // A thin line where every column holds many samples (it is drawn on the fast path, and the
    // columns' extremes make it look solid anyway), a bolder one where the samples are few.
    painter.setPen(QPen(colour, segments.size() > reduced.size() ? 1 : 2));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    painter.drawPoints(lonePoints.data(), static_cast<int>(lonePoints.size()));
}

void TTrendChart::DrawMarks(QPainter& painter, const QRect& plot, qint64 from, qint64 to) const {
    const QFontMetrics metrics = fontMetrics();
    const double span = double(qMax<qint64>(1, to - from));
    int row = 0;
    for (const Monitoring::WriteMark& mark : data->Marks()) {
        // Marks at or past the exclusive end, or before from, are not drawn.
        if (mark.elapsedMs < from || mark.elapsedMs >= to)
            continue;
        const int x =
            plot.left() + static_cast<int>((mark.elapsedMs - from) / span * (plot.width() - 1));
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashDotLine));
        painter.drawLine(x, plot.top(), x, plot.bottom());
        const QString label =
            QStringLiteral("%1: %2 → %3").arg(mark.identifier, mark.oldText, mark.newText);
        const int width = metrics.horizontalAdvance(label) + 8;
        // Labels of marks close together are stacked rather than drawn over each other.
        const QRect box(qMin(x + 3, plot.right() - width),
                        plot.top() + 2 + (row++ % 4) * (metrics.height() + 2), width,
                        metrics.height() + 1);
        painter.fillRect(box, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

void TTrendChart::DrawLegend(QPainter& painter) const {
    const QFontMetrics metrics = fontMetrics();
    int x = 8;
    int y = 4;
    const QColor background = palette().color(QPalette::Base);
    for (size_t s = 0; s < data->Series().size(); ++s) {
        const Monitoring::TrendSeries& series = data->Series()[s];
        QString name = series.unit.isEmpty()
                           ? series.identifier
                           : series.identifier + QStringLiteral(" [") + series.unit + ']';
        const int width = metrics.horizontalAdvance(name) + 24;
        // Wraps to a new line when the entry would pass the right edge, except when it is already
        // first on the line, so an entry too wide is still drawn.
        if (x + width > this->width() - 8 && x > 8) {
            x = 8;
            y += metrics.height() + 2;
        }
        painter.fillRect(QRect(x, y + metrics.height() / 2 - 2, 12, 4), TrendColour(s, background));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(x + 16, y + metrics.ascent()), name);
        x += width;
    }
}

void TTrendChart::DrawCursor(QPainter& painter, const QRect& plot, const std::vector<Axis>&,
                             const std::vector<int>&) const {
    // The readout snaps to the tick nearest the mouse's time, and the line is drawn at that tick,
    // not at the mouse.
    const std::optional<size_t> tick = data->Nearest(TimeAtX(cursor->x()));
    if (!tick)
        return;
    const auto [from, to] = ShownSpan();
    const qint64 at = data->TimeAt(*tick);
    // A nearest tick outside the shown span draws nothing.
    if (at < from || at >= to)
        return;
    const int x =
        plot.left() + static_cast<int>(double(at - from) / double(qMax<qint64>(1, to - from)) *
                                       (plot.width() - 1));
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter.drawLine(x, plot.top(), x, plot.bottom());

    QStringList lines;
    const QDateTime when = data->StartUtc().addMSecs(at).toLocalTime();
    lines << when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    for (size_t s = 0; s < data->Series().size(); ++s) {
        const double value = data->ValueAt(s, *tick);
        lines << data->Series()[s].identifier + QStringLiteral(": ") +
                     (std::isnan(value) ? QStringLiteral("—") : NumberText(value)) +
                     (data->Series()[s].unit.isEmpty() ? QString() : ' ' + data->Series()[s].unit);
    }
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    QRect box(0, 0, width + 12, static_cast<int>(lines.size()) * metrics.height() + 8);
    box.moveTopLeft(QPoint(x + 8, plot.top() + 8));
    // The box sits right of the line and flips to the left when it would cross the plot's right
    // edge.
    if (box.right() > plot.right())
        box.moveRight(x - 8);
    painter.fillRect(box, palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    for (int n = 0; n < lines.size(); ++n) {
        if (n > 0)
            painter.setPen(
                TrendColour(static_cast<size_t>(n - 1), palette().color(QPalette::ToolTipBase)));
        painter.drawText(
            QPoint(box.left() + 6, box.top() + 4 + metrics.ascent() + n * metrics.height()),
            lines[n]);
    }
}

void TTrendChart::mouseMoveEvent(QMouseEvent* event) {
    cursor = event->position().toPoint();
    if (bandStart)
        band->setGeometry(QRect(*bandStart, *cursor).normalized() & PlotRect());
    update();
}

void TTrendChart::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the plot starts a band.
    if (event->button() != Qt::LeftButton || !PlotRect().contains(event->position().toPoint()))
        return;
    bandStart = event->position().toPoint();
    band->setGeometry(QRect(*bandStart, QSize()));
    band->show();
}

void TTrendChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!bandStart || event->button() != Qt::LeftButton)
        return;
    const int x1 = qMin(bandStart->x(), event->position().toPoint().x());
    const int x2 = qMax(bandStart->x(), event->position().toPoint().x());
    bandStart.reset();
    band->hide();
    // A click is no zoom.
    if (x2 - x1 < 4 || !data)
        return;
    const qint64 from = TimeAtX(x1);
    const qint64 to = TimeAtX(x2);
    // A narrow drag is widened to ShortestZoomMs past its start.
    zoomed = std::make_pair(from, qMax(to, from + ShortestZoomMs));
    update();
    emit ViewChanged();
}

void TTrendChart::leaveEvent(QEvent*) {
    // Drops the readout when the mouse leaves the widget.
    cursor.reset();
    update();
}

void TTrendChart::wheelEvent(QWheelEvent* event) {
    if (!data || event->angleDelta().y() == 0)
        return;
    // Zooms about the time under the mouse: that time stays where it is.
    const auto [from, to] = ShownSpan();
    const qint64 at = TimeAtX(static_cast<int>(event->position().x()));
    // Wheel up narrows the span to 0.8 of its width and wheel down widens it to 1.25. With a span
    // of [0, 10000) and the mouse at 5000, wheel up gives [1000, 9000).
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    const qint64 newFrom = at - static_cast<qint64>(std::llround((at - from) * factor));
    const qint64 newTo = at + static_cast<qint64>(std::llround((to - at) * factor));
    // A step that would go narrower than ShortestZoomMs leaves the view as it is.
    if (newTo - newFrom < ShortestZoomMs)
        return;
    zoomed = std::make_pair(newFrom, newTo);
    update();
    emit ViewChanged();
    event->accept();
}
