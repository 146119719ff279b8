#pragma once

#include "monitoring/Sampler.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <limits>
#include <map>
#include <optional>
#include <vector>

// What a trend chart draws, kept apart from the drawing: the numbers of a sampler's registers
// tick by tick (a tick without a number is kept as a hole, so that a line is never joined
// across a failed read), the reasons of the ticks that failed, and the marks of the user's
// writes. Memory is one time and one double per series and tick. Reduce() gives what one pixel
// column of a view needs, so that drawing a day of samples costs the view's width, not the
// number of samples.
namespace Monitoring {

struct TrendSeries {
    QString identifier;
    QString unit;                // the register's suffix, trimmed; empty without one
    std::optional<double> lower; // the description's constant limits in the shown numbers
    std::optional<double> upper;
};

struct WriteMark {
    qint64 elapsedMs = 0;
    QString identifier;
    QString oldText;
    QString newText;
};

// One pixel column of one series.
struct TrendColumn {
    double min = 0;
    double max = 0;
    double first = 0; // the column's first and last numbers, where the line enters and leaves
    double last = 0;
    bool any = false; // the column holds a number
    bool breakBefore =
        false; // a hole lies between this column's first number and the number before
};

class TrendData {
public:
    static constexpr double Hole = std::numeric_limits<double>::quiet_NaN();

    TrendData() = default;
    explicit TrendData(std::vector<TrendSeries> series);

    // Takes a sample whose cells line up with the sampler's registers; columns maps each series
    // to its cell (the registers that have a number to draw).
    void Add(const Sample& sample, const std::vector<size_t>& columns);
    // Adds one tick directly: values holds one number (or Hole) per series.
    void Add(qint64 elapsedMs, const std::vector<double>& values, const QString& reasons = {});
    void Mark(WriteMark mark) { marks_.push_back(std::move(mark)); }
    void SetStartUtc(const QDateTime& start) { startUtc_ = start; }

    [[nodiscard]] const std::vector<TrendSeries>& Series() const { return series_; }
    [[nodiscard]] const std::vector<WriteMark>& Marks() const { return marks_; }
    [[nodiscard]] QDateTime StartUtc() const { return startUtc_; }
    [[nodiscard]] size_t Ticks() const { return times_.size(); }
    [[nodiscard]] qint64 FirstMs() const { return times_.empty() ? 0 : times_.front(); }
    [[nodiscard]] qint64 LastMs() const { return times_.empty() ? 0 : times_.back(); }
    [[nodiscard]] qint64 TimeAt(size_t tick) const { return times_[tick]; }
    [[nodiscard]] double ValueAt(size_t series, size_t tick) const { return values_[series][tick]; }
    // The bytes held per stored number (times and values, with the containers' spare room).
    [[nodiscard]] double BytesPerPoint() const;

    // The series' numbers from fromMs up to (not including) toMs, reduced to columns equal
    // slices of that time.
    [[nodiscard]] std::vector<TrendColumn> Reduce(size_t series, qint64 fromMs, qint64 toMs,
                                                  int columns) const;
    // The lowest and highest number of the series in the time span; nothing without any.
    [[nodiscard]] std::optional<std::pair<double, double>> Extent(size_t series, qint64 fromMs,
                                                                  qint64 toMs) const;
    // The tick nearest to the time; nothing without ticks.
    [[nodiscard]] std::optional<size_t> Nearest(qint64 elapsedMs) const;

    // The ticks of the time span as CSV, as a recording lays them out: time_utc, elapsed_ms, a
    // column per series headed "ID [unit]", status.
    [[nodiscard]] QByteArray Csv(qint64 fromMs, qint64 toMs) const;

private:
    [[nodiscard]] size_t FirstAtOrAfter(qint64 ms) const;

    std::vector<TrendSeries> series_;
    std::vector<qint64> times_;
    std::vector<std::vector<double>> values_; // [series][tick]
    std::map<size_t, QString> reasons_;       // only the ticks with a failure
    std::vector<WriteMark> marks_;
    QDateTime startUtc_;
};

// The series a trend draws of the registers: those that show a number now, with their units
// and constant limits; columns receives each series' position in the registers.
std::vector<TrendSeries> NumericSeries(const RegisterIdentifications& registers,
                                       const Sample& first, std::vector<size_t>* columns);
// A limit of the form "VALUE >= 4" (or >, <=, <) in the shown numbers; nothing for a limit
// that depends on anything else.
std::optional<double> ConstantLimit(const QString& identifier, bool lower);

} // namespace Monitoring
