#pragma once

#include "interface/RegisterIdentification.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Live values over time: a list of registers of the current device read on a fixed tick grid
// through the communication controller, as the monitoring list reads them. Tick n is due at
// start + n x interval whatever the ticks before took, so the grid never drifts; a tick that
// cannot run in its slot is a gap with its reason, never silently left out. No widgets: the
// window and brevlo-cli drive it and take each sample through a callback.
namespace Monitoring {

using Clock = std::chrono::steady_clock;

// One register in one tick. A failed read has neither text nor number, only the reason: it is
// never 0 and never the value before.
struct Cell {
    QString text;                 // the display text, translated; empty without a value
    std::optional<double> number; // what the text stands for, where it is a number
    QString failure;              // why there is no value; empty when the read succeeded
};

struct Sample {
    qint64 tick = 0;      // n: due at start + n x interval
    qint64 elapsedMs = 0; // since the start: when the tick ran, or was due for a gap
    QDateTime timeUtc;    // the start's UTC time plus elapsedMs
    bool gap = false;     // the tick did not run; gapReason says why
    QString gapReason;
    std::vector<Cell> cells; // one per register, in the sampler's order

    // The reasons of this tick's failures, each once, in order: a gap's reason, or those of the
    // failed reads. Empty when every register was read.
    [[nodiscard]] QStringList Reasons() const;
    [[nodiscard]] bool AnyValue() const;
};

struct Counts {
    qint64 ticks = 0;
    qint64 gaps = 0;
    qint64 failedReads = 0;     // cells of ticks that ran without a value
    qint64 ticksWithValues = 0; // ticks that gave at least one value
};

// Where the sampler takes its times: the grid from a steady clock, the rows' UTC times from the
// start's UTC time plus the steady time since; tests put in clocks of their own.
struct SamplerTime {
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<QDateTime()> utcNow = [] { return QDateTime::currentDateTimeUtc(); };
};

class Sampler {
public:
    // registers: in the order of the columns; intervalMs 0 runs each tick as soon as the one
    // before has ended.
    Sampler(RegisterIdentifications registers, qint64 intervalMs, SamplerTime time = SamplerTime());

    // The current device's monitoring list, the registers that are displayable now (their rules'
    // registers are read first, as a screen does), and its refresh interval.
    static RegisterIdentifications MonitoringList();
    static qint64 MonitoringInterval();

    // Called with each sample as it is made (a trend, a table, a recording).
    void SetTickHandler(std::function<void(const Sample&)> handler);
    // Asked before each tick: a reason (the port is busy with another operation) makes the tick
    // a gap.
    void SetBusyCheck(std::function<std::optional<QString>()> check);
    // With keep, a tick leaves the values of registers that move by themselves in the store, so
    // that another view of the same tick (the monitoring list) shows them without asking the
    // device again; the caller then discards them with DiscardDynamicValues() before the next
    // tick.
    void SetKeepDynamicValues(bool keep) { keepDynamic_ = keep; }
    void DiscardDynamicValues();

    // Reads what the registers' rules need once and fixes the grid's start. Before any Step.
    void Start();
    [[nodiscard]] const RegisterIdentifications& Registers() const { return registers_; }
    [[nodiscard]] qint64 IntervalMs() const { return intervalMs_; }
    [[nodiscard]] QDateTime StartUtc() const { return startUtc_; }
    [[nodiscard]] Clock::time_point Now() const { return time_.now(); }
    // Milliseconds since the start, now.
    [[nodiscard]] qint64 ElapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time_.now() - start_).count();
    }
    // When the next tick is due.
    [[nodiscard]] Clock::time_point NextDue() const;
    [[nodiscard]] qint64 NextTick() const { return next_; }
    // Runs the next tick, due now or before: a gap when its slot has already passed (the tick
    // before took longer than the interval) or the busy check gives a reason, otherwise the
    // reads. Hands the sample to the tick handler and returns it.
    Sample Step();
    [[nodiscard]] const Counts& Totals() const { return counts_; }

private:
    Sample Gap(qint64 elapsedMs, const QString& reason);
    Sample Read(qint64 elapsedMs);
    Sample Finish(Sample sample);

    RegisterIdentifications registers_;
    RegisterIdentifications toRead_; // the registers and what their display needs
    qint64 intervalMs_;
    SamplerTime time_;
    std::function<void(const Sample&)> handler_;
    std::function<std::optional<QString>()> busy_;
    Clock::time_point start_{};
    QDateTime startUtc_;
    qint64 next_ = 0;
    Counts counts_;
    bool keepDynamic_ = false;
};

// What ends a run: after a number of ticks, after a time (ticks due before it), or neither.
struct RunLimits {
    std::optional<qint64> samples;
    std::optional<qint64> durationMs;
};

// Starts the sampler and steps it on its grid until a limit is reached or stop() says so.
// sleepUntil waits until the time (or less, when it is interrupted: stop() is asked again).
void Run(Sampler& sampler, const RunLimits& limits, const std::function<bool()>& stop,
         const std::function<void(Clock::time_point)>& sleepUntil);

} // namespace Monitoring
