#include "LineScan.h"

#include "LineSettingTables.h"
#include "LinkTiming.h"
#include "ModbusCrc.h"
#include "ModbusFrame.h"
#include "PortHolders.h"
#include "PosixSerialPort.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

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
    bool KeepGoing() const { return !calls_.keepGoing || calls_.keepGoing(); }
    bool Open(LineScan::Result& result);
    bool Apply(const ScanSetting& setting);
    // True when the address answered (its value in *value); *stopped when the scan was asked
    // to stop meanwhile.
    bool Probe(const ScanSetting& setting, int address, int* value, bool* stopped);

    const LineScan::Request& request_;
    SerialPort& port_;
    const LineScan::Callbacks& calls_;
};

QString OpenFailure(const QString& portName, int error) {
    const QString path = PosixSerialPort::DevicePath(portName);
    if (!QFileInfo::exists(path))
        return QStringLiteral("%1: no such port").arg(path);
    if (error == EWOULDBLOCK || error == EBUSY)
        return QStringLiteral("%1: held by another program").arg(path);
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool Scanner::Open(LineScan::Result& result) {
    const QStringList holders =
        PortHolders::OtherHolders(PosixSerialPort::DevicePath(request_.portName));
    if (!holders.isEmpty()) {
        result.reason = QStringLiteral("%1: held by %2")
                            .arg(PosixSerialPort::DevicePath(request_.portName),
                                 holders.join(QStringLiteral(", ")));
        return false;
    }
    errno = 0;
    if (!port_.Open(request_.portName)) {
        result.reason = OpenFailure(request_.portName, errno);
        return false;
    }
    if (!port_.ReadSettings()) {
        result.reason = QStringLiteral("%1: not a serial port")
                            .arg(PosixSerialPort::DevicePath(request_.portName));
        port_.Close();
        return false;
    }
    return true;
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
        ScanPlan::ProbeWait(setting, frame.size(), AnswerBytes, request_.stored.timeout);
    // The gap that ends a frame: at least 3.5 characters, and a millisecond for the scheduler.
    const auto frameGap =
        std::max<Clock::duration>(ScanPlan::WireTime(setting, 4), std::chrono::milliseconds(1));
    port_.Purge();
    const auto start = Clock::now();
    const bool hasRts = port_.SetRts(true);
    const bool written = port_.Write(frame.data(), frame.size());
    if (written)
        port_.Drain();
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
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        if (now >= nextCheck) {
            if (!KeepGoing()) {
                *stopped = true;
                return false;
            }
            nextCheck = Clock::now() + CheckInterval;
        }
        const auto slice = std::min(deadline, nextCheck) - Clock::now();
        const int sliceMs = static_cast<int>(std::max<int64_t>(
            1,
            std::chrono::duration_cast<std::chrono::microseconds>(slice).count() / 1000 +
                (std::chrono::duration_cast<std::chrono::microseconds>(slice).count() % 1000 ? 1
                                                                                             : 0)));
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
        if (LineScan::HoldsAnswer(received, request_.probe, address, value))
            return true;
        if (received.size() > 256)
            received.erase(received.begin(), received.end() - 64);
        deadline = std::min(latest, std::max(deadline, Clock::now() + frameGap));
    }
    return false;
}

LineScan::Result Scanner::Run() {
    LineScan::Result result;
    const auto settings = ScanPlan::Settings(request_.limits, request_.stored);
    const auto addresses = ScanPlan::Addresses(request_.limits, request_.stored.slaveAddress);
    if (!Open(result)) {
        result.outcome = LineScan::Outcome::PortFailed;
        return result;
    }
    const int total = static_cast<int>(settings.size() * addresses.size());
    int done = 0;
    bool stopped = false;
    for (const ScanSetting& setting : settings) {
        if (!Apply(setting)) {
            done += static_cast<int>(addresses.size());
            continue;
        }
        result.settingsTried.push_back(setting);
        for (const int address : addresses) {
            // A device answers at each setting its receiver accepts (8N1 and 8N2 alike): once
            // found it is not looked for again.
            if (std::any_of(
                    result.found.begin(), result.found.end(),
                    [address](const LineScan::Find& find) { return find.address == address; })) {
                ++done;
                continue;
            }
            if (!KeepGoing()) {
                stopped = true;
                break;
            }
            if (calls_.progress)
                calls_.progress(setting, address, done, total);
            ++done;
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
        if (left >= ExceptionBytes && frame[1] == (function | 0x80) &&
            ModbusCrc::FrameIsIntact(frame, ExceptionBytes)) {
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
