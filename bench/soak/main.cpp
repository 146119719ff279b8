// bench-soak: reads and writes register lists through the communication controller for a set
// time against the simulated device on a pseudo-terminal, with a random fault switched on for
// some operations. After every operation it compares what the value store holds with what the
// device holds, and prints the operations, the failures by kind and every wrong stored value.
//
// usage: bench-soak SECONDS [SEED]
//
// Faults: a silent device, an echo of every request, a spoilt CRC on every reply or on one in
// three, replies later than all three attempts, a device falling silent within the list, and a
// two-wire line: the adapter echoes every request, the device turns round 0 to 20 ms after it,
// and writes may never reach the device or be refused with an exception (or a reply in three be
// spoilt). As the pages and brevlo-cli do, every write is preceded by the password read. Also a
// device that answers every request, but later than the timeout: Modbus RTU answers carry no
// request number, so its late answers could be taken for the answers to later reads. The line
// is never made anew after a fault: late answers still on their way reach the next operations,
// as on a real line, and any value stored under the wrong register fails the run.
#include "communication/Ccommunicationcontroller.h"
#include "communication/LinkTiming.h"
#include "communication/Modbus.h"
#include "description/Device.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace Logic = Cregisterslogiccontroller;

constexpr int RegisterCount = 16;
constexpr uint16_t FirstAddress = 100;
constexpr int BaudIndex = 7; // 115200 bit/s
constexpr int UserTimeoutMs = 100;

QString NameOf(int index) {
    return QStringLiteral("R%1").arg(index, 2, 10, QLatin1Char('0'));
}
uint16_t AddressOf(int index) {
    return static_cast<uint16_t>(FirstAddress + index);
}

Device SoakDevice() {
    RegisterList registers;
    for (int i = 0; i < RegisterCount; ++i)
        registers.push_back(std::make_shared<PhysicalRegister>(
            SpecialDependency(), Constraints(), VisualFormatting(),
            PhysicalInformation(NameOf(i), NameOf(i), NameOf(i), QString(), AddressOf(i))));
    std::vector<ProtocolParametersPtr> protocols = {
        std::make_shared<ModbusRTUParameters>(3, 6, false, false)};
    return Device(
        DeviceIdentification(0x50AC, 1, 1, 1), About("SOAK", "Soak device", QString()), QString(),
        DeviceRegisters(registers, IdentificationRegisters(NameOf(0), NameOf(0), NameOf(0)),
                        CommunicationRegisters(), ProtectionRegisters()),
        Communication({}, protocols, {}));
}

// The simulated device on its own thread, for the whole run.
class Line {
public:
    explicit Line(SimulatedDevice& device) : device_(device) { Start(); }
    ~Line() { Stop(); }
    [[nodiscard]] QString PortPath() const { return server_->PortPath(); }

private:
    void Start() {
        server_ = std::make_unique<SimulatorServer>(device_);
        QString error;
        if (!server_->Open(&error)) {
            std::fprintf(stderr, "bench-soak: %s\n", error.toLocal8Bit().constData());
            std::exit(2);
        }
        thread_ = std::thread([this] { server_->Serve(); });
    }
    void Stop() {
        server_->Stop();
        thread_.join();
        server_.reset();
    }

    SimulatedDevice& device_;
    std::unique_ptr<SimulatorServer> server_;
    std::thread thread_;
};

enum class Fault {
    None,
    Silent,
    Echo,
    CrcEveryReply,
    CrcOneInThree,
    LateReplies,
    FallsSilent,
    TwoWireLine,
    SlowDevice
};
const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::Silent:
        return "silent device";
    case Fault::Echo:
        return "echo of every request";
    case Fault::CrcEveryReply:
        return "spoilt CRC, every reply";
    case Fault::CrcOneInThree:
        return "spoilt CRC, one reply in three";
    case Fault::LateReplies:
        return "replies later than the timeout";
    case Fault::FallsSilent:
        return "falls silent within the list";
    case Fault::TwoWireLine:
        return "two-wire: writes lost/refused";
    case Fault::SlowDevice:
        return "slower than the timeout";
    }
    return "?";
}

struct Tally {
    long operations = 0;
    long reads = 0;
    long writes = 0;
    long registers = 0;
    std::map<int, long> resultCodes;
    std::map<Fault, std::pair<long, long>> byFault; // operations, failures
    long wrongAfterRead = 0;
    long wrongAfterWrite = 0;
    long storedOnFailure = 0;
    long writeReportedButNotOnDevice = 0;
};

// The time the link waits for one answer of a single register, all three attempts together.
int AllAttemptsMs() {
    const SerialReadTimeouts timeouts = LinkTiming::ReadTimeouts(115200, UserTimeoutMs);
    return ModbusRTUPort::Attempts * (timeouts.perByteMs * 16 + timeouts.constantMs);
}

SimulatorFaults FaultSwitches(Fault fault, int listSize, std::mt19937& random) {
    SimulatorFaults faults;
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Silent:
        faults.silent = true;
        break;
    case Fault::Echo:
        faults.echo = true;
        break;
    case Fault::CrcEveryReply:
        faults.corruptCrcEvery = 1;
        break;
    case Fault::CrcOneInThree:
        faults.corruptCrcEvery = 3;
        break;
    case Fault::LateReplies:
        faults.replyDelayMs = AllAttemptsMs() + 100;
        break;
    case Fault::SlowDevice:
        // Between one and two attempts: the late answer of one attempt meets the next.
        faults.replyDelayMs = AllAttemptsMs() / ModbusRTUPort::Attempts + 50;
        break;
    case Fault::FallsSilent:
        faults.stopAfterRequests = std::uniform_int_distribution<int>(0, listSize - 1)(random);
        if (faults.stopAfterRequests == 0)
            faults.silent = true;
        break;
    case Fault::TwoWireLine:
        faults.echo = true;
        faults.turnaroundMs = std::uniform_int_distribution<int>(0, 20)(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            faults.dropWrites = true;
            break;
        case 1:
            faults.refuseWritesCode = std::uniform_int_distribution<int>(1, 4)(random);
            break;
        case 2:
            faults.corruptCrcEvery = 3;
            break;
        default:
            break;
        }
        break;
    }
    return faults;
}

Fault DrawFault(std::mt19937& random) {
    const int draw = std::uniform_int_distribution<int>(0, 99)(random);
    if (draw % 20 == 0)
        return Fault::SlowDevice;
    if (draw < 55)
        return Fault::None;
    if (draw < 62)
        return Fault::Silent;
    if (draw < 72)
        return Fault::Echo;
    if (draw < 77)
        return Fault::CrcEveryReply;
    if (draw < 87)
        return Fault::CrcOneInThree;
    if (draw < 90)
        return Fault::LateReplies;
    if (draw < 94)
        return Fault::FallsSilent;
    return Fault::TwoWireLine;
}

int16_t Signed(uint16_t word) {
    return static_cast<int16_t>(word);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || std::atoi(arguments[0].c_str()) <= 0) {
        std::fprintf(stderr, "usage: bench-soak SECONDS [SEED]\n");
        return 2;
    }
    const int seconds = std::atoi(arguments[0].c_str());
    const unsigned seed = arguments.size() > 1
                              ? unsigned(std::strtoul(arguments[1].c_str(), nullptr, 10))
                              : unsigned(std::random_device{}());
    std::mt19937 random(seed);

    SimulatedDevice device(1);
    for (int i = 0; i < RegisterCount; ++i)
        device.SetRegister(AddressOf(i), uint16_t(1000 + i));
    Line line(device);
    Cconfigurationcontroller::SetCurrentDevice(SoakDevice());

    Tally tally;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        ConnectionSettings settings;
        settings.portName = line.PortPath();
        settings.baudIndex = BaudIndex;
        settings.dataBitsIndex = 3;
        settings.parityIndex = 2;
        settings.stopBits = 0;
        settings.timeout = UserTimeoutMs;
        settings.slaveAddress = 1;
        Cconfigurationcontroller::SetConnectionSettings(settings);

        // A random list of distinct registers, in random order.
        std::vector<int> indices(RegisterCount);
        for (int i = 0; i < RegisterCount; ++i)
            indices[size_t(i)] = i;
        std::shuffle(indices.begin(), indices.end(), random);
        indices.resize(size_t(std::uniform_int_distribution<int>(1, 8)(random)));
        RegisterIdentifications list;
        for (int index : indices)
            list.emplace_back(NameOf(index));

        const Fault fault = DrawFault(random);
        device.SetFaults(FaultSwitches(fault, int(indices.size()), random));

        std::vector<Logic::RawValue> before;
        before.reserve(indices.size());

        for (int index : indices)
            before.push_back(Logic::GetCachedValue(NameOf(index)));

        const bool write = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        std::vector<qint64> values;
        Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;
        if (write) {
            for (size_t i = 0; i < indices.size(); ++i)
                values.push_back(std::uniform_int_distribution<qint64>(-32768, 65535)(random));
            // The password check that comes before every write of the pages and brevlo-cli:
            // a read, which also tells the link whether the line echoes.
            (void)Ccommunicationcontroller::TryReadDevicePassword();
            code = Ccommunicationcontroller::WriteRegisters(list, values);
            ++tally.writes;
        } else {
            code = Ccommunicationcontroller::ReadRegisters(list);
            ++tally.reads;
        }
        ++tally.operations;
        tally.registers += long(indices.size());
        ++tally.resultCodes[static_cast<int>(code)];
        auto& faultCount = tally.byFault[fault];
        ++faultCount.first;
        if (code != Ccommunicationcontroller::ResultCode::Success)
            ++faultCount.second;

        device.SetFaults(SimulatorFaults());
        long& wrongRead = tally.wrongAfterRead;
        long& wrongStored = tally.storedOnFailure;
        for (size_t i = 0; i < indices.size(); ++i) {
            const QString name = NameOf(indices[i]);
            const Logic::RawValue stored = Logic::GetCachedValue(name);
            const uint16_t onDevice = device.Register(AddressOf(indices[i]));
            if (code != Ccommunicationcontroller::ResultCode::Success) {
                if (stored != before[i])
                    ++wrongStored;
            } else if (write) {
                if (stored != values[i])
                    ++tally.wrongAfterWrite;
                if (onDevice != uint16_t(values[i]))
                    ++tally.writeReportedButNotOnDevice;
            } else if (stored != Signed(onDevice)) {
                ++wrongRead;
                std::printf("wrong value after a read: %s stored %lld, device %d (fault: %s)\n",
                            name.toLocal8Bit().constData(), static_cast<long long>(stored),
                            Signed(onDevice), FaultName(fault));
            }
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("bench-soak: %.0f s, seed %u\n", elapsed, seed);
    std::printf("operations: %ld (%ld reads, %ld writes), %ld registers, %.1f operations/s\n",
                tally.operations, tally.reads, tally.writes, tally.registers,
                double(tally.operations) / elapsed);
    std::printf("result codes:");
    for (const auto& [code, count] : tally.resultCodes)
        std::printf(" %d: %ld", code, count);
    std::printf("\nfaults injected (operations, of which failed):\n");
    for (const auto& [fault, counts] : tally.byFault)
        std::printf("  %-32s %8ld %8ld\n", FaultName(fault), counts.first, counts.second);
    std::printf("wrong stored values: after a read %ld, after a write %ld, stored on failure %ld\n",
                tally.wrongAfterRead, tally.wrongAfterWrite, tally.storedOnFailure);
    std::printf("writes reported as done but not on the device: %ld\n",
                tally.writeReportedButNotOnDevice);
    const long wrong = tally.wrongAfterRead + tally.wrongAfterWrite + tally.storedOnFailure +
                       tally.writeReportedButNotOnDevice;
    return wrong == 0 ? 0 : 1;
}
