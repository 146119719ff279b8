// bench-scan: the line scan against the simulated device paced at the line's bit rate.
//  1. A sweep of addresses 1-247 at one setting on a line where nobody answers, as a share of
//     the line's limit (247 x (request and answer wire time + the 20 ms device turnaround)),
//     beside libmodbus reading each address once with the same wait, in the same run.
//  2. The time to find a device at address 1, 9600 8E1, when the settings say 115200 8N1,
//     against its limit (a sweep at 115200 8N1 and one probe at 9600 8E1).
//  3. The sweep of all 8 rates x 3 parities on a silent line (skipped with --quick).
//
// usage: bench-scan [--quick]
#include "communication/LineScan.h"
#include "communication/LineSettingTables.h"
#include "communication/PosixSerialPort.h"
#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <modbus.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t RequestBytes = 8;
constexpr size_t AnswerBytes = 7;
constexpr int Addresses = 247;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The simulated device on its own thread; it keeps to its own line settings.
class Line {
public:
    Line(uint8_t address, const LineExpectation& own) : device_(address), server_(device_) {
        device_.SetRegister(0, 0x300);
        server_.SetPacing(SimulatorServer::PaceAtLineRate);
        server_.SetLineExpectation(own);
        QString error;
        if (!server_.Open(&error)) {
            std::fprintf(stderr, "bench-scan: %s\n", error.toLocal8Bit().constData());
            std::exit(1);
        }
        serving_ = std::thread([this] { server_.Serve(); });
    }
    ~Line() {
        server_.Stop();
        serving_.join();
    }
    QString Port() const { return server_.PortPath(); }

private:
    SimulatedDevice device_;
    SimulatorServer server_;
    std::thread serving_;
};

// A line where nobody answers: the device keeps to 1200 bit/s, odd parity, two stop bits.
LineExpectation Nobody() {
    LineExpectation own;
    own.rate = 1200;
    own.parity = SerialParity::Odd;
    own.twoStopBits = true;
    return own;
}

LineScan::Request Request(const QString& port, const ScanSetting& stored) {
    LineScan::Request request;
    request.portName = port;
    request.stored.portName = port;
    request.stored.baudIndex = stored.baudIndex;
    request.stored.dataBitsIndex = 3;
    request.stored.parityIndex = stored.parityIndex;
    request.stored.stopBits = stored.stopBits;
    request.stored.timeout = 1000;
    request.stored.slaveAddress = 1;
    return request;
}

// What one probe waits where nobody answers.
Clock::duration ProbeWait(const ScanSetting& setting) {
    return ScanPlan::ProbeWait(setting, RequestBytes, AnswerBytes, 0);
}

double LineLimit(const ScanSetting& setting) {
    return Addresses * Seconds(ProbeWait(setting));
}

double LibmodbusSweep(const QString& port, const ScanSetting& setting) {
    const int rate = static_cast<int>(*LineSettingTables::BaudRateForIndex(setting.baudIndex));
    const char parity = setting.parityIndex == 0 ? 'E' : setting.parityIndex == 1 ? 'O' : 'N';
    modbus_t* context =
        modbus_new_rtu(port.toLocal8Bit().constData(), rate, parity, 8, setting.stopBits + 1);
    if (!context || modbus_connect(context) != 0) {
        std::fprintf(stderr, "bench-scan: libmodbus cannot open the line\n");
        std::exit(1);
    }
    // The same wait after the request as the scan's; libmodbus counts it once the request has
    // been written.
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(ProbeWait(setting));
    modbus_set_response_timeout(context, 0, static_cast<uint32_t>(wait.count()));
    const auto start = Clock::now();
    for (int address = 1; address <= Addresses; ++address) {
        uint16_t value = 0;
        modbus_set_slave(context, address);
        modbus_read_registers(context, 0, 1, &value);
    }
    const double seconds = Seconds(Clock::now() - start);
    modbus_close(context);
    modbus_free(context);
    return seconds;
}

void Sweep(const ScanSetting& setting) {
    Line line(1, Nobody());
    LineScan::Request request = Request(line.Port(), setting);
    request.limits.baudIndices = {setting.baudIndex};
    request.limits.parityIndices = {setting.parityIndex};
    PosixSerialPort port;
    const auto start = Clock::now();
    const LineScan::Result result = LineScan::Run(request, port, {});
    const double ours = Seconds(Clock::now() - start);
    const double theirs = LibmodbusSweep(line.Port(), setting);
    const double limit = LineLimit(setting);
    std::printf("sweep 1-247 at %-10s  scan %6.3f s  line limit %6.3f s  share %.3f x  "
                "libmodbus %6.3f s (%.3f x)  scan/libmodbus %.3f  %s\n",
                ScanPlan::Text(setting).toLocal8Bit().constData(), ours, limit, ours / limit,
                theirs, theirs / limit, ours / theirs,
                result.outcome == LineScan::Outcome::NothingFound ? "nobody found, right"
                                                                  : "WRONG OUTCOME");
    std::fflush(stdout);
}

bool FindFromOtherSettings() {
    LineExpectation own;
    own.rate = 9600;
    own.parity = SerialParity::Even;
    own.twoStopBits = false;
    Line line(1, own);
    const LineScan::Request request = Request(line.Port(), {7, 2, 0});
    PosixSerialPort port;
    const auto start = Clock::now();
    const LineScan::Result result = LineScan::Run(request, port, {});
    const double seconds = Seconds(Clock::now() - start);
    const bool right = result.found.size() == 1 && result.found[0].address == 1 &&
                       result.found[0].setting == ScanSetting{3, 0, 0};
    const double limit = LineLimit({7, 2, 0}) + Seconds(ProbeWait({3, 0, 0}));
    std::printf("find address 1 at 9600 8E1 from stored 115200 8N1: %.3f s  line limit %.3f s  "
                "share %.3f x, %zu settings tried  %s\n",
                seconds, limit, seconds / limit, result.settingsTried.size(),
                right ? "found, right" : "NOT FOUND");
    std::fflush(stdout);
    return right;
}

void FullSweep() {
    Line line(1, Nobody());
    LineScan::Request request = Request(line.Port(), {7, 2, 0});
    PosixSerialPort port;
    double limit = 0;
    for (const ScanSetting& setting : ScanPlan::Settings(request.limits, request.stored))
        limit += LineLimit(setting);
    const auto start = Clock::now();
    const LineScan::Result result = LineScan::Run(request, port, {});
    const double seconds = Seconds(Clock::now() - start);
    std::printf("full sweep, %zu settings x 247 addresses: %.1f s  line limit %.1f s  share "
                "%.3f x  %s\n",
                result.settingsTried.size(), seconds, limit, seconds / limit,
                result.outcome == LineScan::Outcome::NothingFound ? "nobody found, right"
                                                                  : "WRONG OUTCOME");
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    std::printf("bench-scan: simulator paced at the line's rate; one read per address\n");
    Sweep({3, 0, 0});
    Sweep({7, 2, 0});
    const bool found = FindFromOtherSettings();
    if (!quick)
        FullSweep();
    return found ? 0 : 1;
}
