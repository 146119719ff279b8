#include "LineScan.h"

#include "LineSettingTables.h"
#include "LinkTiming.h"
#include "LinkTrace.h"
#include "ModbusCrc.h"
#include "ModbusFrame.h"
#include "NetworkAddress.h"
#include "PosixSerialPort.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int EightDataBits = 3;
constexpr size_t AnswerBytes = 7;    // one register read back
constexpr size_t ExceptionBytes = 5; // address, function | 0x80, code, CRC
constexpr auto CheckInterval = std::chrono::milliseconds(20);

class Scanner {
public:
    Scanner(const LineScan::Request& request, SerialPort& port, const LineScan::Callbacks& calls)
        : request_(request), port_(port), calls_(calls) {}

    LineScan::Result Run();

private:
    [[nodiscard]] bool KeepGoing() const { return !calls_.keepGoing || calls_.keepGoing(); }
    bool Open(LineScan::Result& result);
    bool Apply(const ScanSetting& setting);
    // True when the address answered (its value in *value); *stopped when the scan was asked
    // to stop meanwhile.
    bool Probe(const ScanSetting& setting, int address, int* value, bool* stopped);

    const LineScan::Request& request_;
    SerialPort& port_;
    const LineScan::Callbacks& calls_;
};

// What the port said when it did not open, as the link words it.
CommunicationFailure PortFailure(const QString& portName, const SerialOpenFailure& cause) {
    return CommunicationFailure::OfPort(cause, NetworkAddress::IsNetworkName(portName)
                                                   ? portName
                                                   : PosixSerialPort::DevicePath(portName));
}

bool Scanner::Open(LineScan::Result& result) {
    if (!port_.Open(request_.portName)) {
        result.portFailure = PortFailure(request_.portName, port_.OpenFailure());
        result.reason = result.portFailure.Text();
        return false;
    }
    if (!port_.ReadSettings()) {
        SerialOpenFailure cause = port_.OpenFailure();
        // Whatever the port says, a port whose settings cannot be read is no serial port.
        if (cause.kind == SerialOpenFailure::Kind::None ||
            cause.kind == SerialOpenFailure::Kind::Other)
            cause.kind = SerialOpenFailure::Kind::NotSerial;
        result.portFailure = PortFailure(request_.portName, cause);
        result.reason = result.portFailure.Text();
        port_.Close();
        return false;
    }
    return true;
}

// Reports what came back for a probe to the trace: the echo of the request apart.
void Trace(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& received) {
    if (!LinkTrace::IsActive() || received.empty())
        return;
    size_t answerAt = 0;
    if (received.size() >= frame.size() &&
        std::equal(frame.begin(), frame.end(), received.begin())) {
        LinkTrace::Report(LinkTrace::Direction::Echo, received.data(), frame.size());
        answerAt = frame.size();
    }
    if (answerAt < received.size())
        LinkTrace::Report(LinkTrace::Direction::Received, received.data() + answerAt,
                          received.size() - answerAt);
}

bool Scanner::Apply(const ScanSetting& setting) {
    const auto line = LineSettingTables::SettingsForIndices(setting.baudIndex, EightDataBits,
                                                            setting.parityIndex, setting.stopBits);
    if (!line || !port_.ApplySettings(*line))
        return false;
    port_.SetRts(false);
    port_.Purge();
    return true;
}

bool Scanner::Probe(const ScanSetting& setting, int address, int* value, bool* stopped) {
    const std::vector<uint8_t> frame = LineScan::ProbeFrame(request_.probe, address);
    const auto wait =
        ScanPlan::ProbeWait(setting, frame.size(), AnswerBytes, request_.userTimeoutMs);
    // The gap that ends a frame: at least 3.5 characters, and a millisecond for the scheduler.
    const auto frameGap =
        std::max<Clock::duration>(ScanPlan::WireTime(setting, 4), std::chrono::milliseconds(1));
    port_.Purge();
    const auto start = Clock::now();
    const bool hasRts = port_.SetRts(true);
    const bool written = port_.Write(frame.data(), frame.size());
    if (written) {
        LinkTrace::Report(LinkTrace::Direction::Sent, frame.data(), frame.size());
        port_.Drain();
    }
    if (hasRts) {
        const auto pause = std::chrono::milliseconds(
            LinkTiming::ForBaudRate(*LineSettingTables::BaudRateForIndex(setting.baudIndex))
                .transmitPauseMs);
        const auto until = Clock::now() + pause;
        while (Clock::now() < until) {
        }
    }
    port_.SetRts(false);
    if (!written)
        return false;

    std::vector<uint8_t> received;
    auto deadline = start + wait;
    // An answer already under way when the wait ends is heard out.
    const auto latest = deadline + ScanPlan::WireTime(setting, AnswerBytes);
    auto nextCheck = Clock::now() + CheckInterval;
    uint8_t chunk[64];
    bool answered = false;
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        if (now >= nextCheck) {
            if (!KeepGoing()) {
                *stopped = true;
                break;
            }
            nextCheck = Clock::now() + CheckInterval;
        }
        const auto slice = std::chrono::duration_cast<std::chrono::microseconds>(
            std::min(deadline, nextCheck) - Clock::now());
        const int sliceMs = static_cast<int>(std::max<int64_t>(1, (slice.count() + 999) / 1000));
        port_.SetReadTimeouts({0, 0, sliceMs});
        // The read ends as soon as an answer is whole, not only when the slice is over.
        const size_t n = port_.Read(chunk, sizeof chunk, [&](const uint8_t* bytes, size_t count) {
            std::vector<uint8_t> sofar = received;
            sofar.insert(sofar.end(), bytes, bytes + count);
            return LineScan::HoldsAnswer(sofar, request_.probe, address);
        });
        if (n == 0)
            continue;
        received.insert(received.end(), chunk, chunk + n);
        if (LineScan::HoldsAnswer(received, request_.probe, address, value)) {
            answered = true;
            break;
        }
        if (received.size() > 256) {
            Trace(frame, std::vector<uint8_t>(received.begin(), received.end() - 64));
            received.erase(received.begin(), received.end() - 64);
        }
        deadline = std::min(latest, std::max(deadline, Clock::now() + frameGap));
    }
    Trace(frame, received);
    return answered;
}

LineScan::Result Scanner::Run() {
    LineScan::Result result;
    auto settings = ScanPlan::Settings(request_.limits, request_.stored);
    // Behind a gateway or a serial device server the line's rate and parity are the server's
    // own: only addresses are tried, at the setting stored.
    if (NetworkAddress::IsNetworkName(request_.portName))
        settings = {ScanSetting{request_.stored.baudIndex, request_.stored.parityIndex,
                                request_.stored.stopBits == 0 ? 0 : 1}};
    const auto addresses = ScanPlan::Addresses(request_.limits, request_.stored.slaveAddress);
    result.addressesPerSetting = static_cast<int>(addresses.size());
    if (!Open(result)) {
        result.outcome = LineScan::Outcome::PortFailed;
        return result;
    }
    const int total = static_cast<int>(settings.size() * addresses.size());
    // What the probes would take if every one waited its whole time: the estimate of the time
    // left scales what remains of it by the pace so far.
    std::vector<std::chrono::microseconds> probeWaits;
    std::chrono::microseconds plannedLeft{0};
    for (const ScanSetting& setting : settings) {
        probeWaits.push_back(ScanPlan::ProbeWait(setting, ModbusFrame::RequestLength, AnswerBytes,
                                                 request_.userTimeoutMs));
        plannedLeft += probeWaits.back() * static_cast<int64_t>(addresses.size());
    }
    std::chrono::microseconds plannedDone{0};
    const auto start = Clock::now();
    int done = 0;
    bool stopped = false;
    for (size_t s = 0; s < settings.size(); ++s) {
        const ScanSetting& setting = settings[s];
        if (!Apply(setting)) {
            done += static_cast<int>(addresses.size());
            plannedDone += probeWaits[s] * static_cast<int64_t>(addresses.size());
            plannedLeft -= probeWaits[s] * static_cast<int64_t>(addresses.size());
            continue;
        }
        result.settingsTried.push_back(setting);
        result.addressesAtLastSetting = 0;
        for (const int address : addresses) {
            plannedDone += probeWaits[s];
            plannedLeft -= probeWaits[s];
            // A device answers at each setting its receiver accepts (8N1 and 8N2 alike): once
            // found it is not looked for again.
            if (std::any_of(
                    result.found.begin(), result.found.end(),
                    [address](const LineScan::Find& find) { return find.address == address; })) {
                ++done;
                ++result.addressesAtLastSetting;
                continue;
            }
            if (!KeepGoing()) {
                stopped = true;
                break;
            }
            if (calls_.progress) {
                LineScan::Progress progress;
                progress.setting = setting;
                progress.address = address;
                progress.done = done;
                progress.total = total;
                const auto elapsed =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
                progress.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
                // Probes end no sooner than their wait when nobody answers; slower when the
                // system is busy.
                const auto before = plannedDone - probeWaits[s];
                const double pace =
                    before.count() > 0
                        ? std::max(1.0, double(elapsed.count()) / double(before.count()))
                        : 1.0;
                progress.left = std::chrono::milliseconds(static_cast<int64_t>(
                    double(plannedLeft.count() + probeWaits[s].count()) * pace / 1000.0));
                calls_.progress(progress);
            }
            ++done;
            ++result.addressesAtLastSetting;
            int value = -1;
            if (Probe(setting, address, &value, &stopped))
                result.found.push_back({setting, address, value});
            if (stopped || (!result.found.empty() && !request_.all))
                break;
        }
        if (stopped || (!result.found.empty() && !request_.all))
            break;
    }
    port_.SetRts(false);
    port_.Purge();
    port_.Close();
    if (stopped)
        result.outcome = LineScan::Outcome::Cancelled;
    else
        result.outcome =
            result.found.empty() ? LineScan::Outcome::NothingFound : LineScan::Outcome::Found;
    return result;
}

} // namespace

namespace LineScan {

std::vector<uint8_t> ProbeFrame(const Probe& probe, int address) {
    // Only the two register read codes: whatever a description names, a scan never writes.
    const uint8_t function = probe.functionCode == 4 ? 4 : 3;
    const auto frame = ModbusFrame::BuildRequest(static_cast<uint16_t>(address), function,
                                                 probe.registerAddress, 1);
    return {frame.begin(), frame.end()};
}

bool HoldsAnswer(const std::vector<uint8_t>& received, const Probe& probe, int address,
                 int* value) {
    const uint8_t function = probe.functionCode == 4 ? 4 : 3;
    // Whatever came first (an echo of the request, noise) is skipped: any intact frame from
    // this address to this function counts.
    for (size_t at = 0; at < received.size(); ++at) {
        const uint8_t* frame = received.data() + at;
        const size_t left = received.size() - at;
        if (frame[0] != address)
            continue;
        if (left >= AnswerBytes && frame[1] == function && frame[2] == 2 &&
            ModbusCrc::FrameIsIntact(frame, AnswerBytes)) {
            if (value)
                *value = (frame[3] << 8) | frame[4];
            return true;
        }
        // A gateway's exceptions 10 and 11 (no path, no answer) say that no device answered.
        if (left >= ExceptionBytes && frame[1] == (function | 0x80) && frame[2] != 0x0A &&
            frame[2] != 0x0B && ModbusCrc::FrameIsIntact(frame, ExceptionBytes)) {
            if (value)
                *value = -1;
            return true;
        }
    }
    return false;
}

Result Run(const Request& request, SerialPort& port, const Callbacks& callbacks) {
    return Scanner(request, port, callbacks).Run();
}

} // namespace LineScan
