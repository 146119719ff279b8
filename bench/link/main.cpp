// bench-link: single-register reads from the simulated device paced at the line's bit rate,
// with our link and with libmodbus's modbus_read_registers against the same simulator in the
// same run. Prints registers per second, their ratio, and the share of the line's limit (the
// wire time of request plus answer). Then a two-wire line whose adapter echoes every request
// and whose device turns round 3 ms after it: our link's share of that line's limit (request
// and answer wire time plus the turnaround), and what libmodbus, which knows no echo, makes
// of it.
// Then the network: single-register reads over Modbus TCP (tcp://) against a libmodbus TCP
// server, beside libmodbus's own TCP client on the same server in the same run; and over RTU
// over TCP (rtu+tcp://) through socat to the paced simulator's terminal, as a share of the
// same reads on the terminal itself.
//
// usage: bench-link [COUNT]   (default 2000 registers per client and rate)
#include "LibmodbusTcpServer.h"
#include "LoopbackPorts.h"
#include "communication/Modbus.h"
#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <modbus.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RegistersInUse = 100;
constexpr int Block = 250;     // the two clients take turns, so that load drifts hit both alike
constexpr int SmallBlock = 50; // on the loopback, where a block lasts a few milliseconds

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
    if (link.Open(port, baudIndex, 3, 2, 0, 1000) != ModbusRTUPort::OpenOutcome::Opened) {
        tally.failures += count;
        return;
    }
    const auto start = Clock::now();
    for (int i = first; i < first + count; ++i) {
        const int address = i % RegistersInUse;
        uint16_t value = 0;
        if (link.Request(1, 3, static_cast<uint16_t>(address), 1, &value) !=
                ModbusRTUPort::Outcome::Done ||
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

void LibmodbusTcpBlock(uint16_t port, int first, int count, Tally& tally) {
    modbus_t* context = modbus_new_tcp("127.0.0.1", port);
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

bool MeasureModbusTcp(int count) {
    LibmodbusTcpServer server(RegistersInUse);
    if (!server.IsListening()) {
        std::fprintf(stderr, "bench-link: no libmodbus TCP server\n");
        return false;
    }
    for (int address = 0; address < RegistersInUse; ++address)
        server.Tables()->tab_registers[address] = ValueAt(address);
    server.Start();
    const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(server.Port());
    // A read on the loopback takes tens of microseconds, so whatever else the machine does
    // shows in one block and not the next: the two take turns at going first, and the ratio
    // is the median of the blocks' ratios as well as the one of the totals.
    Tally ours;
    Tally theirs;
    std::vector<double> ratios;
    for (int first = 0, turn = 0; first < count; first += SmallBlock, ++turn) {
        const int size = std::min(SmallBlock, count - first);
        Tally ourBlock;
        Tally theirBlock;
        if (turn % 2 == 0) {
            OurBlock(url, 7, first, size, ourBlock);
            LibmodbusTcpBlock(server.Port(), first, size, theirBlock);
        } else {
            LibmodbusTcpBlock(server.Port(), first, size, theirBlock);
            OurBlock(url, 7, first, size, ourBlock);
        }
        if (ourBlock.seconds > 0 && theirBlock.seconds > 0)
            ratios.push_back(theirBlock.seconds / ourBlock.seconds);
        for (auto [total, block] : {std::pair{&ours, &ourBlock}, std::pair{&theirs, &theirBlock}}) {
            total->seconds += block->seconds;
            total->reads += block->reads;
            total->failures += block->failures;
        }
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    const double ourRate = ours.reads / ours.seconds;
    const double theirRate = theirs.reads / theirs.seconds;
    std::printf("Modbus TCP    link %8.1f reg/s  libmodbus %8.1f reg/s  ratio %.3f (median of %zu "
                "blocks %.3f)  failures %d/%d\n",
                ourRate, theirRate, ourRate / theirRate, ratios.size(), median, ours.failures,
                theirs.failures);
    std::fflush(stdout);
    return ours.failures == 0 && theirs.failures == 0;
}

// socat passing a TCP port through to the terminal: a serial device server on this machine,
// one connection at a time (two children on the one terminal would take each other's answers).
pid_t StartSocat(const QString& terminal, uint16_t port, bool oneByte) {
    const QByteArray listen =
        QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,max-children=1")
            .arg(port)
            .toLocal8Bit();
    const QByteArray file = QStringLiteral("FILE:%1,raw,echo=0").arg(terminal).toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        if (oneByte)
            execlp("socat", "socat", "-t", "0", "-b1", listen.constData(), file.constData(),
                   nullptr);
        else
            execlp("socat", "socat", "-t", "0", listen.constData(), file.constData(), nullptr);
        _exit(127);
    }
    if (child > 0)
        LoopbackPorts::WaitUntilListening(port, std::chrono::seconds(5));
    return child;
}

bool MeasureRtuOverTcp(int rate, int baudIndex, int count, bool oneByte) {
    SimulatedDevice device(1);
    for (int address = 0; address < RegistersInUse; ++address)
        device.SetRegister(static_cast<uint16_t>(address), ValueAt(address));
    SimulatorServer server(device);
    server.SetPacing(rate); // socat sets no rate on the terminal: the pace is fixed
    QString error;
    if (!server.Open(&error)) {
        std::fprintf(stderr, "bench-link: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    std::thread serving([&] { server.Serve(); });
    const uint16_t port = LoopbackPorts::FreePort();
    const pid_t socat = StartSocat(server.PortPath(), port, oneByte);
    const QString url = QStringLiteral("rtu+tcp://127.0.0.1:%1").arg(port);
    Tally network;
    Tally terminal;
    // The network first, then the terminal with socat gone: its child on the terminal would
    // take the answers of reads made beside it.
    if (socat > 0 && LoopbackPorts::IsListening(port)) {
        for (int first = 0; first < count; first += Block)
            OurBlock(url, baudIndex, first, std::min(Block, count - first), network);
    } else {
        std::fprintf(stderr, "bench-link: socat did not start (scripts/install-deps)\n");
        network.failures = 1;
    }
    if (socat > 0) {
        kill(socat, SIGTERM);
        waitpid(socat, nullptr, 0);
    }
    for (int first = 0; first < count; first += Block)
        OurBlock(server.PortPath(), baudIndex, first, std::min(Block, count - first), terminal);
    server.Stop();
    serving.join();
    if (network.reads == 0)
        return false;
    const double networkRate = network.reads / network.seconds;
    const double terminalRate = terminal.reads / terminal.seconds;
    std::printf("%7d bit/s  RTU over TCP through socat%s  link %7.1f reg/s  on the terminal "
                "%7.1f reg/s  share %.3f  failures %d/%d\n",
                rate, oneByte ? " -b1" : "    ", networkRate, terminalRate,
                networkRate / terminalRate, network.failures, terminal.failures);
    std::fflush(stdout);
    return network.failures == 0 && terminal.failures == 0;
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
    clean = MeasureModbusTcp(count) && clean;
    clean = MeasureRtuOverTcp(9600, 3, count / 4, false) && clean;
    clean = MeasureRtuOverTcp(115200, 7, count, false) && clean;
    clean = MeasureRtuOverTcp(115200, 7, count, true) && clean;
    return clean ? 0 : 1;
}
