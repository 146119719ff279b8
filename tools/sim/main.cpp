// brevlo-sim: a simulated field device on a pseudo-terminal. Prints the terminal's path (and
// links it where asked), then the network ports asked for, then answers Modbus RTU requests
// until interrupted.
#include "DeviceModel.h"
#include "SimulatedBus.h"
#include "SimulatedDevice.h"
#include "SimulatorServer.h"
#include "Wave.h"
#include "description/Cdevicedescriptioncontroller.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// Set only while Serve() runs, so a signal before or after it finds nothing to stop.
SimulatorServer* runningServer = nullptr;

void StopOnSignal(int) {
    if (runningServer)
        runningServer->Stop();
}

// Base 0 also accepts hex such as 0x20; on failure *value keeps its old content.
bool ParseNumber(const QString& text, int minimum, int maximum, int* value) {
    bool ok = false;
    const int number = text.toInt(&ok, 0);
    if (!ok || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

// Every usage or setup error exits with 2; a normal stop returns 0.
int Fail(const QString& message) {
    std::fprintf(stderr, "brevlo-sim: %s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

// Reads and checks every option before anything is served, failing on the first bad one; then it
// builds the devices on the bus, the server, the TCP listeners and the link, prints the addresses
// and serves until a signal stops it.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A simulated field device answering Modbus RTU on a pseudo-terminal.");
    parser.addHelpOption();
    const QCommandLineOption description("description",
                                         "Serve the model of this device description.", "FILE");
    const QCommandLineOption values(
        "values", "Start the registers at the values of a saved configuration.", "FILE");
    const QCommandLineOption slave("slave", "Slave address (default 1).", "N", "1");
    const QCommandLineOption link("link", "Make PATH a symbolic link to the terminal.", "PATH");
    const QCommandLineOption pace("pace", "Answer at the bit rate the master sets on the line.");
    const QCommandLineOption paceRate("pace-rate", "Answer as on a line of BPS bit/s.", "BPS");
    const QCommandLineOption reg("register", "Start register ADDR at VALUE (repeatable).",
                                 "ADDR=VALUE");
    const QCommandLineOption unlock(
        "unlock-register", "Register that takes the password before it may change.", "ADDR");
    const QCommandLineOption silent("silent", "Answer nothing.");
    const QCommandLineOption echo("echo", "Send each request back before the answer.");
    const QCommandLineOption corrupt("corrupt-crc", "Spoil the CRC of one answer in N.", "N");
    const QCommandLineOption delay("delay", "Wait MS milliseconds before each answer.", "MS");
    const QCommandLineOption stopAfter("stop-after", "Fall silent after N answers.", "N");
    const QCommandLineOption turnaround(
        "turnaround", "Begin each answer MS milliseconds after the request (and its echo) ended.",
        "MS");
    const QCommandLineOption dropWrites("drop-writes",
                                        "Writes never reach the device: not kept, not answered.");
    const QCommandLineOption refuseWrites(
        "refuse-writes", "Refuse every write with exception CODE, keeping the old value.", "CODE");
    const QCommandLineOption unitsOption(
        "units",
        "Simulate N devices put on the line one after another: all start at the --slave "
        "address, and the next is connected once the one before has taken another address "
        "through its address register.",
        "N", "1");
    const QCommandLineOption stuck(
        "stuck-register", "Acknowledge writes to ADDR but keep its value (repeatable).", "ADDR");
    const QCommandLineOption numbered(
        "numbered-register",
        "Unit N holds the start value of ADDR plus N - 1, as consecutive serial numbers do.",
        "ADDR");
    const QCommandLineOption stuckUnitOption(
        "stuck-unit", "Only unit N (from 1) has the stuck registers; default every unit.", "N");
    parser.addOptions({description,     values,   slave,      link,        pace,
                       paceRate,        reg,      unlock,     silent,      echo,
                       corrupt,         delay,    stopAfter,  unitsOption, stuck,
                       stuckUnitOption, numbered, turnaround, dropWrites,  refuseWrites});
    const QCommandLineOption alsoSlave(
        "also-slave", "Another device of the same model on the line at address N (repeatable).",
        "N");
    const QCommandLineOption rate("rate", "The device's own bit rate: other rates get no answer.",
                                  "BPS");
    const QCommandLineOption parity("parity", "The device's own parity: even, odd or none.",
                                    "PARITY");
    const QCommandLineOption stopBits("stop-bits", "The device's own stop bits: 1 or 2.", "N");
    const QCommandLineOption garbage(
        "garbage", "Answer a master with other line settings with noise instead of silence.");
    const QCommandLineOption wave(
        "wave",
        "Move register ADDR over time between LOW and HIGH (raw values): KIND sine, ramp or "
        "step, repeating every PERIOD_S seconds (repeatable).",
        "ADDR=KIND:PERIOD_S:LOW:HIGH");
    const QCommandLineOption tcp(
        "tcp",
        "Also serve the device as RTU over TCP (as a serial device server does) on "
        "127.0.0.1:PORT; 0 lets the system pick the port. Prints rtu+tcp://127.0.0.1:PORT.",
        "PORT");
    const QCommandLineOption modbusTcp(
        "modbus-tcp",
        "Also serve the device as Modbus TCP (as a gateway does) on 127.0.0.1:PORT; 0 lets the "
        "system pick the port. Prints tcp://127.0.0.1:PORT.",
        "PORT");
    parser.addOptions({alsoSlave, rate, parity, stopBits, garbage, wave, tcp, modbusTcp});
    parser.process(application);

    int number = 0;
    // number serves as scratch for each single-value option below, so each use reads it right
    // after its own ParseNumber.
    if (!ParseNumber(parser.value(slave), 0, 247, &number))
        return Fail("--slave takes 0 to 247");
    SimulatedBus bus(static_cast<uint8_t>(number));
    int units = 1;
    // Parsed before --stuck-unit, whose upper bound is this unit count.
    if (parser.isSet(unitsOption) && !ParseNumber(parser.value(unitsOption), 1, 247, &units))
        return Fail("--units takes 1 to 247");
    if (parser.isSet(values) && !parser.isSet(description))
        return Fail("--values needs --description");
    std::map<uint16_t, uint16_t> registers;
    for (const QString& assignment : parser.values(reg)) {
        const QStringList parts = assignment.split('=');
        int address = 0;
        int value = 0;
        if (parts.size() != 2 || !ParseNumber(parts[0], 0, 65535, &address) ||
            !ParseNumber(parts[1], -32768, 65535, &value))
            return Fail("--register takes ADDR=VALUE");
        // A negative value is stored as its two's-complement word: -1 becomes 65535. A repeated
        // address keeps its last value.
        registers[static_cast<uint16_t>(address)] = static_cast<uint16_t>(value);
    }
    std::optional<Device> model;
    if (parser.isSet(description)) {
        // Read errors of the description arrive as exceptions and end the program with their
        // message.
        try {
            model = Cdevicedescriptioncontroller::ReadDescriptionFile(parser.value(description));
        } catch (const std::exception& error) {
            return Fail(QString::fromUtf8(error.what()));
        }
    }
    std::optional<uint16_t> unlockAddress;
    if (parser.isSet(unlock)) {
        if (!ParseNumber(parser.value(unlock), 0, 65535, &number))
            return Fail("--unlock-register takes an address");
        unlockAddress = static_cast<uint16_t>(number);
    }
    SimulatorFaults faults;
    faults.silent = parser.isSet(silent);
    faults.echo = parser.isSet(echo);
    if (parser.isSet(corrupt) &&
        !ParseNumber(parser.value(corrupt), 0, 1000000, &faults.corruptCrcEvery))
        return Fail("--corrupt-crc takes a count");
    if (parser.isSet(delay) && !ParseNumber(parser.value(delay), 0, 3600000, &faults.replyDelayMs))
        return Fail("--delay takes milliseconds");
    if (parser.isSet(turnaround) &&
        !ParseNumber(parser.value(turnaround), 0, 60000, &faults.turnaroundMs))
        return Fail("--turnaround takes milliseconds");
    faults.dropWrites = parser.isSet(dropWrites);
    if (parser.isSet(refuseWrites) &&
        !ParseNumber(parser.value(refuseWrites), 1, 255, &faults.refuseWritesCode))
        return Fail("--refuse-writes takes an exception code from 1 to 255");
    if (parser.isSet(stopAfter) &&
        !ParseNumber(parser.value(stopAfter), 0, 1000000000, &faults.stopAfterRequests))
        return Fail("--stop-after takes a count");
    std::set<uint16_t> stuckRegisters;
    for (const QString& text : parser.values(stuck)) {
        if (!ParseNumber(text, 0, 65535, &number))
            return Fail("--stuck-register takes an address");
        stuckRegisters.insert(static_cast<uint16_t>(number));
    }
    int stuckUnit = 0; // every unit
    // The bound is units, so with a single unit only 1 is accepted.
    if (parser.isSet(stuckUnitOption) &&
        !ParseNumber(parser.value(stuckUnitOption), 1, units, &stuckUnit))
        return Fail("--stuck-unit takes the number of a unit, from 1 to --units");

    std::optional<uint16_t> numberedRegister;
    if (parser.isSet(numbered)) {
        if (!ParseNumber(parser.value(numbered), 0, 65535, &number))
            return Fail("--numbered-register takes an address");
        numberedRegister = static_cast<uint16_t>(number);
    }

    std::vector<Wave> waves;
    for (const QString& text : parser.values(wave)) {
        QString error;
        const std::optional<Wave> parsed = Wave::Parse(text, &error);
        if (!parsed)
            return Fail(error);
        waves.push_back(*parsed);
    }

    // Units share start values, unlock register, waves and faults; only the numbered register and
    // the stuck set can differ per unit.
    for (int unit = 1; unit <= units; ++unit) {
        SimulatedDevice& device = bus.Add();
        if (model) {
            QString error;
            // With a model, the --register values go to DeviceModel::Load together with the saved
            // configuration instead of being set directly.
            if (!DeviceModel::Load(device, *model, parser.value(values), registers, &error))
                return Fail(error);
        } else {
            for (const auto& [address, value] : registers)
                device.SetRegister(address, value);
        }
        if (unlockAddress)
            device.SetUnlockAddress(unlockAddress);
        // Adds unit - 1 to the start value: with 1000 there, unit 3 holds 1002; the uint16_t cast
        // wraps past 65535.
        if (numberedRegister)
            device.SetRegister(
                *numberedRegister,
                static_cast<uint16_t>(device.Register(*numberedRegister) + unit - 1));
        // Each Wave is captured by value; the age in steady_clock ticks is converted to seconds as
        // a double for ValueAt.
        for (const Wave& moving : waves)
            device.SetMovingRegister(
                moving.address, [moving](std::chrono::steady_clock::duration age) {
                    return moving.ValueAt(std::chrono::duration<double>(age).count());
                });
        SimulatorFaults unitFaults = faults;
        // Only the chosen unit, or each unit when stuckUnit is 0, gets the stuck set; the others
        // keep the empty set that faults holds.
        if (stuckUnit == 0 || stuckUnit == unit)
            unitFaults.stuckRegisters = stuckRegisters;
        device.SetFaults(unitFaults);
    }

    // Devices added here sit at fixed addresses and take faults as built above, whose stuck set is
    // empty; they get no numbered or moving registers.
    for (const QString& text : parser.values(alsoSlave)) {
        if (!ParseNumber(text, 1, 247, &number))
            return Fail("--also-slave takes 1 to 247");
        SimulatedDevice& device = bus.AddAt(static_cast<uint8_t>(number));
        QString error;
        if (model && !DeviceModel::Load(device, *model, parser.value(values), registers, &error))
            return Fail(error);
        if (!model)
            for (const auto& [address, value] : registers)
                device.SetRegister(address, value);
        // When no unlock register was given this passes nullopt, which leaves the password
        // changeable at any time.
        device.SetUnlockAddress(unlockAddress);
        device.SetFaults(faults);
    }
    LineExpectation expectation;
    if (parser.isSet(rate) && !ParseNumber(parser.value(rate), 1, 100000000, &number))
        return Fail("--rate takes a bit rate");
    // The rate stays 0 when --rate is absent.
    expectation.rate = parser.isSet(rate) ? static_cast<uint32_t>(number) : 0;
    if (parser.isSet(parity)) {
        // Keys are compared after toLower, so EVEN and Even are accepted too.
        static const std::map<QString, SerialParity> parities = {
            {QStringLiteral("even"), SerialParity::Even},
            {QStringLiteral("odd"), SerialParity::Odd},
            {QStringLiteral("none"), SerialParity::None}};
        const auto found = parities.find(parser.value(parity).toLower());
        if (found == parities.end())
            return Fail("--parity takes even, odd or none");
        expectation.parity = found->second;
    }
    if (parser.isSet(stopBits)) {
        if (!ParseNumber(parser.value(stopBits), 1, 2, &number))
            return Fail("--stop-bits takes 1 or 2");
        expectation.twoStopBits = number == 2;
    }
    expectation.garbage = parser.isSet(garbage);

    SimulatorServer server(bus);
    server.SetLineExpectation(expectation);
    // --pace-rate takes precedence over --pace when both are given.
    if (parser.isSet(paceRate)) {
        if (!ParseNumber(parser.value(paceRate), 1, 100000000, &number))
            return Fail("--pace-rate takes a bit rate");
        server.SetPacing(number);
    } else if (parser.isSet(pace)) {
        server.SetPacing(SimulatorServer::PaceAtLineRate);
    }
    QString error;
    // Open comes first: the link and the printed path both use the terminal it creates.
    if (!server.Open(&error))
        return Fail("cannot create a pseudo-terminal: " + error);
    // Pairs each option with its channel kind so one loop parses both ports; the error names the
    // option by its first name.
    const std::pair<const QCommandLineOption*, SimulatorServer::TcpKind> listeners[] = {
        {&tcp, SimulatorServer::TcpKind::RtuOverTcp},
        {&modbusTcp, SimulatorServer::TcpKind::ModbusTcp}};
    for (const auto& [option, kind] : listeners) {
        if (!parser.isSet(*option))
            continue;
        if (!ParseNumber(parser.value(*option), 0, 65535, &number))
            return Fail("--" + option->names().constFirst() + " takes a TCP port from 0 to 65535");
        if (!server.ListenTcp(kind, static_cast<uint16_t>(number), &error))
            return Fail(error);
    }

    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        // An existing regular file or directory is never replaced; an old symbolic link is removed
        // and made anew.
        if (existing.exists() && !existing.isSymLink())
            return Fail(linkPath + " exists and is no symbolic link");
        QFile::remove(linkPath);
        if (!QFile::link(server.PortPath(), linkPath))
            return Fail("cannot link " + linkPath);
    }

    // Set before the handlers are installed, so a signal arriving right after already finds the
    // server.
    runningServer = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    std::signal(SIGHUP, StopOnSignal);
    std::signal(SIGPIPE, SIG_IGN); // a client gone mid-answer is no reason to stop
    // Printed in this order and flushed before serving, so a program reading the output gets the
    // terminal path on the first line and the ports after it while Serve() blocks.
    std::printf("%s\n", server.PortPath().toLocal8Bit().constData());
    // Then the network ports, as brevlo-cli --port takes them.
    if (const uint16_t port = server.TcpPort(SimulatorServer::TcpKind::RtuOverTcp))
        std::printf("rtu+tcp://127.0.0.1:%u\n", unsigned(port));
    if (const uint16_t port = server.TcpPort(SimulatorServer::TcpKind::ModbusTcp))
        std::printf("tcp://127.0.0.1:%u\n", unsigned(port));
    std::fflush(stdout);
    server.Serve();
    // Cleared before the server goes out of scope, so a late signal cannot reach a destroyed
    // object.
    runningServer = nullptr;

    // Removes the link only while it still points at this terminal, leaving alone one another run
    // has put there since.
    if (!linkPath.isEmpty() && QFileInfo(linkPath).symLinkTarget() == server.PortPath())
        QFile::remove(linkPath);
    return 0;
}
