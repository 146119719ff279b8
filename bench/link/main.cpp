// bench-link: single-register reads from the simulated device paced at the line's bit rate,
// with our link and with libmodbus's modbus_read_registers against the same simulator in the
// same run. Prints registers per second, their ratio, and the share of the line's limit (the
// wire time of request plus answer). Then a two-wire line whose adapter echoes every request
// and whose device turns round 3 ms after it: our link's share of that line's limit (request
// and answer wire time plus the turnaround), and what libmodbus, which knows no echo, makes
// of it.
//
// usage: bench-link [COUNT]   (default 2000 registers per client and rate)
#include "communication/Modbus.h"
#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <modbus.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RegistersInUse = 100;
constexpr int Block = 250; // the two clients take turns, so that load drifts hit both alike

uint16_t ValueAt(int address) {
    return static_cast<uint16_t>(address * 7919 + 3);
}

struct Tally {
    double seconds = 0;
    int reads = 0;
    int failures = 0;
};

void OurBlock(const QString& port, int baudIndex, int first, int count, Tally& tally) {
    ModbusRTUPort link;
    if (link.Open(port, baudIndex, 3, 2, 0, 1000) != ModbusRTUPort::OpenResult::Opened) {
        tally.failures += count;
        return;
    }
    const auto start = Clock::now();
    for (int i = first; i < first + count; ++i) {
        const int address = i % RegistersInUse;
        uint16_t value = 0;
        if (link.Request(1, 3, static_cast<uint16_t>(address), 1, &value) !=
                ModbusRTUPort::Result::Done ||
            value != ValueAt(address))
            ++tally.failures;
    }
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    tally.reads += count;
    (void)link.Close(); // the timing is taken
}

void LibmodbusBlock(const QString& port, int rate, int first, int count, Tally& tally) {
    modbus_t* context = modbus_new_rtu(port.toLocal8Bit().constData(), rate, 'N', 8, 1);
    if (!context || modbus_set_slave(context, 1) != 0 || modbus_connect(context) != 0) {
        tally.failures += count;
        if (context)
            modbus_free(context);
        return;
    }
    modbus_set_response_timeout(context, 1, 0);
    const auto start = Clock::now();
    for (int i = first; i < first + count; ++i) {
        const int address = i % RegistersInUse;
        uint16_t value = 0;
        if (modbus_read_registers(context, address, 1, &value) != 1 || value != ValueAt(address))
            ++tally.failures;
    }
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    tally.reads += count;
    modbus_close(context);
    modbus_free(context);
}

constexpr int TurnaroundMs = 3;

bool Measure(int rate, int baudIndex, int count, bool echoingLine = false) {
    SimulatedDevice device(1);
    for (int address = 0; address < RegistersInUse; ++address)
        device.SetRegister(static_cast<uint16_t>(address), ValueAt(address));
    if (echoingLine) {
        SimulatorFaults faults;
        faults.echo = true;
        faults.turnaroundMs = TurnaroundMs;
        device.SetFaults(faults);
    }
    SimulatorServer server(device);
    server.SetPacing(SimulatorServer::PaceAtLineRate);
    QString error;
    if (!server.Open(&error)) {
        std::fprintf(stderr, "bench-link: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    std::thread serving([&] { server.Serve(); });

    Tally ours;
    Tally theirs;
    if (echoingLine) {
        // libmodbus takes the echo for the answer and sends on while the device still works
        // through the requests before: the device would be busy long after. No ratio is made
        // on this line, so it goes last.
        OurBlock(server.PortPath(), baudIndex, 0, count, ours);
        LibmodbusBlock(server.PortPath(), rate, 0, count, theirs);
    } else {
        for (int first = 0; first < count; first += Block) {
            const int size = std::min(Block, count - first);
            OurBlock(server.PortPath(), baudIndex, first, size, ours);
            LibmodbusBlock(server.PortPath(), rate, first, size, theirs);
        }
    }
    server.Stop();
    serving.join();

    // 8-byte request and 7-byte answer, 10 bits a character (8N1); the echo travels with the
    // request, the turnaround comes on top.
    const double lineLimit =
        1.0 / (15.0 * 10.0 / rate + (echoingLine ? TurnaroundMs / 1000.0 : 0.0));
    const double ourRate = ours.reads / ours.seconds;
    const double theirRate = theirs.reads / theirs.seconds;
    if (echoingLine) {
        std::printf("%7d bit/s  echo, %d ms turnaround  link %7.1f reg/s (%5.1f %% of line)  "
                    "failures %d/%d  |  libmodbus %7.1f reg/s, %d of %d reads failed  line "
                    "limit %.1f reg/s\n",
                    rate, TurnaroundMs, ourRate, 100.0 * ourRate / lineLimit, ours.failures,
                    ours.reads, theirRate, theirs.failures, theirs.reads, lineLimit);
        std::fflush(stdout);
        return ours.failures == 0;
    }
    std::printf("%7d bit/s  link %7.1f reg/s (%5.1f %% of line)  libmodbus %7.1f reg/s (%5.1f %% "
                "of line)  ratio %.3f  line limit %.1f reg/s  failures %d/%d\n",
                rate, ourRate, 100.0 * ourRate / lineLimit, theirRate,
                100.0 * theirRate / lineLimit, ourRate / theirRate, lineLimit, ours.failures,
                theirs.failures);
    std::fflush(stdout);
    return ours.failures == 0 && theirs.failures == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench-link [COUNT]\n");
        return 2;
    }
    std::printf("bench-link: %d single-register reads (code 3) per client and rate, simulator "
                "paced at the line's rate\n",
                count);
    bool clean = Measure(9600, 3, count);
    clean = Measure(115200, 7, count) && clean;
    clean = Measure(9600, 3, count, true) && clean;
    clean = Measure(115200, 7, count, true) && clean;
    return clean ? 0 : 1;
}
