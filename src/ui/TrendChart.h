#pragma once

#include "monitoring/TrendData.h"

#include <QPoint>
#include <QWidget>
#include <optional>

class QRubberBand;

// The trend chart: one line per series of a TrendData on a time axis in local time, one value
// axis per unit (at most four; further units share a normalised axis), the series' constant
// limits as dashed lines, the user's writes as marks, a cursor that shows every series' value
// under the mouse. Drawn on QPainter from each series reduced to one minimum and maximum per
// pixel column, so a day of samples draws as fast as a minute. Holes are never joined.
class TTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TTrendChart(QWidget* parent);

    void SetData(const Monitoring::TrendData* data);
    // The span shown while following the newest tick; 0 shows everything.
    void SetWindowMs(qint64 windowMs);
    // Paused, the view stops where it is while the data grows.
    void SetPaused(bool paused);
    [[nodiscard]] bool Paused() const { return paused; }
    // Back to following the newest tick over the window's span.
    void ResetZoom();
    [[nodiscard]] bool Zoomed() const { return zoomed.has_value(); }
    // The span drawn now: elapsed milliseconds, from inclusive, to exclusive.
    [[nodiscard]] std::pair<qint64, qint64> ShownSpan() const;
    // The data changed: draws again.
    void Refresh() { update(); }

    // Where the series line reaches in the plot: the plot's rectangle.
    [[nodiscard]] QRect PlotRect() const;

signals:
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Axis {
        QString unit; // empty for the normalised axis
        double low = 0;
        double high = 1;
        bool normalised = false;
    };
    using Columns = std::vector<Monitoring::TrendColumn>;
    std::vector<Axis> Axes(const std::vector<Columns>& reduced,
                           std::vector<int>* axisOfSeries) const;
    [[nodiscard]] qint64 TimeAtX(int x) const;
    void DrawTimeAxis(QPainter& painter, const QRect& plot, qint64 from, qint64 to) const;
    void DrawValueAxis(QPainter& painter, const QRect& plot, const Axis& axis, int slot,
                       const QColor& colour) const;
    void DrawSeries(QPainter& painter, const QRect& plot, size_t series, const Axis& axis,
                    const Columns& reduced) const;
    void DrawMarks(QPainter& painter, const QRect& plot, qint64 from, qint64 to) const;
    void DrawCursor(QPainter& painter, const QRect& plot, const std::vector<Axis>& axes,
                    const std::vector<int>& axisOfSeries) const;
    void DrawLegend(QPainter& painter) const;

    const Monitoring::TrendData* data = nullptr;
    qint64 windowMs = 60000;
    bool paused = false;
    qint64 pausedEndMs = 0;
    std::optional<std::pair<qint64, qint64>> zoomed;
    std::optional<QPoint> cursor;
    QRubberBand* band = nullptr;
    std::optional<QPoint> bandStart;
};

// A colour for series n that stands out on the background.
QColor TrendColour(size_t n, const QColor& background);
