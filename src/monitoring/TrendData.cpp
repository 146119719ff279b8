/*
 * Keeps a sampler's numbers as one time vector plus one value vector per series, with NaN marking
 * a tick that has no number, and answers a chart's questions about them. Add appends ticks in call
 * order. FirstAtOrAfter, and through it Reduce, Extent, Nearest and Csv, binary-search the times,
 * so ticks must be added with non-decreasing times. Csv turns each stored tick back into a Sample
 * so that CsvRow formats it as a recording does. NumericSeries picks the registers to draw, and
 * ConstantLimit turns a description's constant limits into shown numbers.
 */
#include "monitoring/TrendData.h"

#include "description/Statement.h"
#include "logic/Cregisterslogiccontroller.h"
#include "monitoring/Recording.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace Monitoring {

namespace Logic = Cregisterslogiccontroller;

// values_ is sized from series_ after the move; this works because series_ is declared before
// values_, so it is set up first.
TrendData::TrendData(std::vector<TrendSeries> series)
    : series_(std::move(series)), values_(series_.size()) {}

// A series stays a Hole when it has no entry in columns, when its cell index is past the sample's
// cells, or when that cell has no number.
void TrendData::Add(const Sample& sample, const std::vector<size_t>& columns) {
    std::vector<double> values(series_.size(), Hole);
    for (size_t s = 0; s < series_.size() && s < columns.size(); ++s) {
        const size_t cell = columns[s];
        if (cell < sample.cells.size() && sample.cells[cell].number)
            values[s] = *sample.cells[cell].number;
    }
    Add(sample.elapsedMs, values, sample.Reasons().join(QStringLiteral("; ")));
}

// Every series gets exactly one entry per call, so each values_ row stays as long as times_.
// Values beyond the series count are dropped, and missing ones become Hole.
void TrendData::Add(qint64 elapsedMs, const std::vector<double>& values, const QString& reasons) {
    times_.push_back(elapsedMs);
    for (size_t s = 0; s < values_.size(); ++s)
        values_[s].push_back(s < values.size() ? values[s] : Hole);
    // Reasons are keyed by tick index, and a tick with no reason has no entry in the map.
    if (!reasons.isEmpty())
        reasons_[times_.size() - 1] = reasons;
}

double TrendData::BytesPerPoint() const {
    if (times_.empty() || series_.empty())
        return 0;
    // Uses capacity, not size. For example, 1000 ticks with 2 series and every capacity at 1024
    // gives (8192 + 2 × 8192) / 2000, about 12.3 bytes per point.
    double bytes = static_cast<double>(times_.capacity() * sizeof(qint64));
    for (const std::vector<double>& values : values_)
        bytes += static_cast<double>(values.capacity() * sizeof(double));
    return bytes / static_cast<double>(times_.size() * series_.size());
}

size_t TrendData::FirstAtOrAfter(qint64 ms) const {
    // Returns Ticks() when every tick is earlier than ms.
    return static_cast<size_t>(std::lower_bound(times_.begin(), times_.end(), ms) - times_.begin());
}

std::vector<TrendColumn> TrendData::Reduce(size_t series, qint64 fromMs, qint64 toMs,
                                           int columns) const {
    // A negative column count yields an empty result.
    std::vector<TrendColumn> reduced(static_cast<size_t>(qMax(0, columns)));
    if (reduced.empty() || toMs <= fromMs || series >= values_.size())
        return reduced;
    const std::vector<double>& values = values_[series];
    const double span = static_cast<double>(toMs - fromMs);
    size_t tick = FirstAtOrAfter(fromMs);
    // A hole before the span's first tick breaks the line into it as well.
    bool hole = tick > 0 && std::isnan(values[tick - 1]);
    const auto timesEnd = times_.end();
    for (int c = 0; c < columns; ++c) {
        // The column's ticks are found by their times, so that the loop over the values does
        // no arithmetic but the comparisons.
        const qint64 end = c + 1 == columns
                               ? toMs
                               : fromMs + static_cast<qint64>(std::ceil(span * (c + 1) / columns));
        // The search starts at tick, because every tick before it already belongs to an earlier
        // column.
        const size_t last = static_cast<size_t>(
            std::lower_bound(times_.begin() + static_cast<std::ptrdiff_t>(tick), timesEnd, end) -
            times_.begin());
        TrendColumn& column = reduced[static_cast<size_t>(c)];
        for (; tick < last; ++tick) {
            const double value = values[tick];
            if (std::isnan(value)) {
                hole = true;
                continue;
            }
            if (!column.any) {
                column.any = true;
                column.min = column.max = column.first = value;
                // hole survives columns that hold no ticks, so a break is only marked where a NaN
                // tick actually lies between two numbers.
                column.breakBefore = hole;
            } else if (value < column.min) {
                column.min = value;
            } else if (value > column.max) {
                column.max = value;
            }
            column.last = value;
            // A number closes the hole, so only a NaN after it can break the line into the next
            // number.
            hole = false;
        }
    }
    return reduced;
}

std::optional<std::pair<double, double>> TrendData::Extent(size_t series, qint64 fromMs,
                                                           qint64 toMs) const {
    if (series >= values_.size())
        return std::nullopt;
    std::optional<std::pair<double, double>> extent;
    // The span is half-open, [fromMs, toMs), the same as in Reduce and Csv.
    for (size_t tick = FirstAtOrAfter(fromMs); tick < times_.size() && times_[tick] < toMs;
         ++tick) {
        const double value = values_[series][tick];
        if (std::isnan(value))
            continue;
        if (!extent)
            extent = std::make_pair(value, value);
        extent->first = std::min(extent->first, value);
        extent->second = std::max(extent->second, value);
    }
    return extent;
}

std::optional<size_t> TrendData::Nearest(qint64 elapsedMs) const {
    if (times_.empty())
        return std::nullopt;
    const size_t after = FirstAtOrAfter(elapsedMs);
    // A time before the first tick gives tick 0, and one after the last tick gives the last tick.
    if (after == 0)
        return 0;
    if (after == times_.size())
        return after - 1;
    // A tie goes to the earlier tick. With ticks at 100 and 200 ms and a time of 150, 50 ≤ 50
    // picks the tick at 100.
    return elapsedMs - times_[after - 1] <= times_[after] - elapsedMs ? after - 1 : after;
}

QByteArray TrendData::Csv(qint64 fromMs, qint64 toMs) const {
    // The recording's own header and rows, so that both files read alike.
    QByteArray text = "time_utc,elapsed_ms";
    for (const TrendSeries& series : series_) {
        const QString head = series.unit.isEmpty()
                                 ? series.identifier
                                 : series.identifier + QStringLiteral(" [") + series.unit + ']';
        text += ',' + head.toUtf8();
    }
    text += ",status\n";
    for (size_t tick = FirstAtOrAfter(fromMs); tick < times_.size() && times_[tick] < toMs;
         ++tick) {
        Sample sample;
        sample.elapsedMs = times_[tick];
        sample.timeUtc = startUtc_.addMSecs(times_[tick]);
        for (const std::vector<double>& values : values_) {
            Cell cell;
            // A Hole becomes a cell without a number, so the row shows that tick as empty.
            if (!std::isnan(values[tick]))
                cell.number = values[tick];
            sample.cells.push_back(cell);
        }
        const auto reasons = reasons_.find(tick);
        if (reasons != reasons_.end()) {
            // A stored reason marks the rebuilt sample as a gap, which carries the reason into the
            // row.
            sample.gap = true;
            sample.gapReason = reasons->second;
        }
        text += CsvRow(sample);
    }
    return text;
}

std::optional<double> ConstantLimit(const QString& identifier, bool lower) {
    const RegisterPtr found = Logic::FindRegister(identifier);
    if (!found)
        return std::nullopt;
    const Range& range = found->GetConstraints().GetRange();
    const QString text =
        RenderStatement(lower ? range.GetLowerLimit() : range.GetUpperLimit()).trimmed();
    static const QRegularExpression form(QStringLiteral("^VALUE\\s*(>=|>|<=|<)\\s*(-?[0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    // A lower limit must use > or >=, and an upper limit < or <=. Strict and non-strict forms give
    // the same number: "VALUE > 4" and "VALUE >= 4" both yield 4.
    if (!match.hasMatch() || match.captured(1).startsWith('>') != lower)
        return std::nullopt;
    bool ok = false;
    const qlonglong raw = match.captured(2).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The limit is on the raw value: shown as the register shows that value, with the stored
    // value put back afterwards.
    const Logic::RawValue stored = Logic::GetCachedValue(identifier);
    // The register's cached raw value is swapped for the limit, shown through DisplayNumber, and
    // then restored. The catch makes sure a throwing conversion still reaches the restore and
    // simply yields nothing.
    Logic::SetCachedValue(identifier, raw);
    std::optional<double> shown;
    try {
        shown = Logic::DisplayNumber(identifier);
    } catch (...) {
        shown.reset();
    }
    Logic::SetCachedValue(identifier, stored);
    return shown;
}

std::vector<TrendSeries> NumericSeries(const RegisterIdentifications& registers,
                                       const Sample& first, std::vector<size_t>* columns) {
    std::vector<TrendSeries> series;
    // Stops at the shorter of the register list and the first sample's cells.
    for (size_t i = 0; i < registers.size() && i < first.cells.size(); ++i) {
        // Enumerations and bit fields have texts, not numbers: they are no line. A register
        // that failed in the first tick is taken when it is no enumeration.
        const QString& id = registers[i].GetUniqueIdentifier();
        const Cell& cell = first.cells[i];
        const bool number = cell.number.has_value() ||
                            (cell.text.isEmpty() && Logic::EnumerationTexts(id).isEmpty());
        if (!number)
            continue;
        TrendSeries one;
        one.identifier = id;
        const QString head = ColumnHead(id);
        // The unit is taken from between the identifier plus two characters and the final
        // character. For a head of the form "T [°C]", this gives "°C".
        if (head != id)
            one.unit = head.mid(id.size() + 2).chopped(1);
        one.lower = ConstantLimit(id, true);
        one.upper = ConstantLimit(id, false);
        series.push_back(one);
        // columns may be null when the caller only needs the series.
        if (columns)
            columns->push_back(i);
    }
    return series;
}

} // namespace Monitoring
