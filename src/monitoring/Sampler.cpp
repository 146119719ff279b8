#include "monitoring/Sampler.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/DevicePassword.h"
#include "communication/ResultCodeTexts.h"
#include "communication/ScreenReading.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QSet>
#include <exception>
#include <map>

namespace Monitoring {

using namespace Cregisterslogiccontroller;
using Ccommunicationcontroller::ResultCode;

namespace {

void AddOnce(RegisterIdentifications& list, QSet<QString>& added,
             const RegisterIdentifications& more) {
    for (const RegisterIdentification& item : more)
        if (!added.contains(item.GetUniqueIdentifier())) {
            added.insert(item.GetUniqueIdentifier());
            list.push_back(item);
        }
}

QString FailureText(ResultCode code) {
    const QString text = Ccommunicationcontroller::LastFailureText();
    return text.isEmpty() ? ResultCodeTexts::Explained(code) : text;
}

} // namespace

QStringList Sample::Reasons() const {
    QStringList reasons;
    if (gap)
        reasons << gapReason;
    for (const Cell& cell : cells)
        if (!cell.failure.isEmpty() && !reasons.contains(cell.failure))
            reasons << cell.failure;
    return reasons;
}

bool Sample::AnyValue() const {
    for (const Cell& cell : cells)
        if (!cell.text.isEmpty() || cell.number)
            return true;
    return false;
}

Sampler::Sampler(RegisterIdentifications registers, qint64 intervalMs, SamplerTime time)
    : registers_(std::move(registers)), intervalMs_(qMax<qint64>(0, intervalMs)),
      time_(std::move(time)) {}

RegisterIdentifications Sampler::MonitoringList() {
    const RegisterIdentifications listed =
        Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice())
            .GetMonitoring()
            .GetRegisters();
    // The conditions need their registers' values; a failure leaves them unread, and a register
    // whose condition cannot be decided then is left out, as on the configuration page.
    (void)ScreenReading::ReadMissing(CollectDependencies(listed, false));
    RegisterIdentifications shown;
    for (const RegisterIdentification& item : listed)
        if (IsDisplayable(item.GetUniqueIdentifier()))
            shown.push_back(item);
    return shown;
}

qint64 Sampler::MonitoringInterval() {
    return Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice())
        .GetMonitoring()
        .GetRefreshInterval();
}

void Sampler::SetTickHandler(std::function<void(const Sample&)> handler) {
    handler_ = std::move(handler);
}

void Sampler::SetBusyCheck(std::function<std::optional<QString>()> check) {
    busy_ = std::move(check);
}

void Sampler::Start() {
    // Each tick reads the registers, the parts of virtual ones and what their display needs
    // (the decimals of a scaled value); only those without a stored value cost a request, so
    // after the first tick that is the dynamic registers alone.
    QSet<QString> added;
    toRead_.clear();
    AddOnce(toRead_, added, CollectDependencies(registers_, false));
    AddOnce(toRead_, added, registers_);
    AddOnce(toRead_, added, ExpandCompositions(registers_));
    (void)ScreenReading::ReadMissing(CollectDependencies(registers_, false));
    start_ = time_.now();
    startUtc_ = time_.utcNow();
    next_ = 0;
    counts_ = Counts();
}

Clock::time_point Sampler::NextDue() const {
    return start_ + std::chrono::milliseconds(next_ * intervalMs_);
}

Sample Sampler::Step() {
    const Clock::time_point now = time_.now();
    const qint64 dueMs = next_ * intervalMs_;
    const qint64 nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    Sample sample;
    if (intervalMs_ > 0 && nowMs >= dueMs + intervalMs_) {
        sample = Gap(dueMs, Ctranslationcontroller::GetString(TextId::SampleTickLate));
    } else if (const std::optional<QString> busy = busy_ ? busy_() : std::nullopt) {
        sample = Gap(dueMs, *busy);
    } else {
        sample = Read(qMax(nowMs, dueMs));
    }
    return Finish(std::move(sample));
}

Sample Sampler::Gap(qint64 elapsedMs, const QString& reason) {
    Sample sample;
    sample.elapsedMs = elapsedMs;
    sample.gap = true;
    sample.gapReason = reason;
    sample.cells.resize(registers_.size());
    return sample;
}

Sample Sampler::Read(qint64 elapsedMs) {
    Sample sample;
    sample.elapsedMs = elapsedMs;
    sample.cells.resize(registers_.size());

    RegisterIdentifications missing;
    for (const RegisterIdentification& item : toRead_)
        if (GetCachedValue(item.GetUniqueIdentifier()) == NoValue)
            missing.push_back(item);
    // The failed registers with their reasons; a register of a failed request is not stored.
    std::map<QString, QString> failed;
    QString firstFailure;
    const ResultCode code = Ccommunicationcontroller::ReadRegisters(missing);
    if (code != ResultCode::Success) {
        firstFailure = FailureText(code);
        const bool refused =
            Ccommunicationcontroller::LastFailure().kind == CommunicationFailure::Kind::Exception;
        // A device that refuses one register still answers for the others: they are asked one
        // by one, so a single unreadable register does not blank the whole tick. Silence or a
        // port fault would only cost the same wait again for each.
        for (const RegisterIdentification& item : missing) {
            if (refused && missing.size() > 1) {
                const ResultCode alone = Ccommunicationcontroller::ReadRegisters({item});
                if (alone != ResultCode::Success)
                    failed[item.GetUniqueIdentifier()] = FailureText(alone);
            } else {
                failed[item.GetUniqueIdentifier()] = firstFailure;
            }
        }
    }

    try {
        const std::vector<ScreenReading::Row> rows =
            ScreenReading::DisplayRows(registers_, keepDynamic_);
        for (size_t i = 0; i < rows.size(); ++i) {
            const ScreenReading::Row& row = rows[i];
            Cell& cell = sample.cells[i];
            if (row.value == NoValue) {
                const auto reason = failed.find(row.identifier);
                // A virtual register lacks a value when one of its parts failed.
                cell.failure = reason != failed.end() ? reason->second : firstFailure;
                continue;
            }
            if (DevicePassword::IsPasswordRegister(row.identifier)) {
                cell.text = DevicePassword::Masked();
                continue;
            }
            cell.text = row.text;
            cell.number = row.number;
        }
    } catch (const std::exception& error) {
        for (Cell& cell : sample.cells)
            cell = Cell{QString(), std::nullopt, QString::fromUtf8(error.what())};
    }
    if (!keepDynamic_)
        DiscardDynamicValues();
    return sample;
}

void Sampler::DiscardDynamicValues() {
    // Parts and rule registers that move by themselves are read again next tick too.
    for (const RegisterIdentification& item : toRead_)
        if (IsDynamic(item.GetUniqueIdentifier()))
            SetCachedValue(item.GetUniqueIdentifier(), NoValue);
}

Sample Sampler::Finish(Sample sample) {
    sample.tick = next_++;
    sample.timeUtc = startUtc_.addMSecs(sample.elapsedMs);
    ++counts_.ticks;
    if (sample.gap) {
        ++counts_.gaps;
    } else {
        for (const Cell& cell : sample.cells)
            if (!cell.failure.isEmpty())
                ++counts_.failedReads;
        if (sample.AnyValue())
            ++counts_.ticksWithValues;
    }
    if (handler_)
        handler_(sample);
    return sample;
}

void Run(Sampler& sampler, const RunLimits& limits, const std::function<bool()>& stop,
         const std::function<void(Clock::time_point)>& sleepUntil) {
    sampler.Start();
    const Clock::time_point start = sampler.NextDue();
    while (!stop()) {
        if (limits.samples && sampler.NextTick() >= *limits.samples)
            return;
        const Clock::time_point due = sampler.NextDue();
        if (limits.durationMs) {
            // With no interval the next tick is due whenever the one before ends.
            const Clock::time_point at = sampler.IntervalMs() > 0 ? due : sampler.Now();
            if (at - start >= std::chrono::milliseconds(*limits.durationMs))
                return;
        }
        while (!stop() && sampler.Now() < due)
            sleepUntil(due);
        if (stop())
            return;
        sampler.Step();
    }
}

} // namespace Monitoring
