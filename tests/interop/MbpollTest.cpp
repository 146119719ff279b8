/*
 * Drives the mbpoll command-line tool as an outside master against two of our simulators: a
 * SimulatedDevice inside a SimulatorThread, and the brevlo-sim program serving a device
 * description. Each Mbpoll() call starts mbpoll as a ChildProcess and collects all its output.
 * PolledValues() turns the printed lines into an address-to-value map for comparison. The
 * simulated device's list of received frames shows which function codes mbpoll used.
 */
#include "ChildProcess.h"
#include "SimulatorThread.h"
#include "TestPaths.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// mbpoll's polled values: lines such as "[12]: 	65534 (-2)".
std::map<int, int> PolledValues(const QString& output) {
    std::map<int, int> values;
    const QRegularExpression line(R"(^\[(\d+)\]:\s+(\d+))", QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(output);
    while (matches.hasNext()) {
        const auto match = matches.next();
        values[match.captured(1).toInt()] = match.captured(2).toInt();
    }
    return values;
}

// Values to write come after the port.
QString Mbpoll(const QString& port, const QStringList& options,
               const QStringList& values = QStringList()) {
    // -0 makes the -r addresses the ones on the wire, -1 polls once so that mbpoll exits, and -o
    // sets its reply timeout.
    ChildProcess mbpoll("mbpoll", QStringList{"-m", "rtu", "-a", "1", "-b", "9600", "-P", "none",
                                              "-0", "-1", "-o", "5"} +
                                      options + QStringList{port} + values);
    // ReadAll returns once mbpoll closes its output on exit, or when its limit passes.
    return mbpoll.ReadAll();
}

TEST(Mbpoll, ReadsAndWritesTheSimulatedDevice) {
    SimulatorThread simulator;
    ASSERT_TRUE(simulator.IsRunning());
    SimulatedDevice& device = simulator.Device();
    device.SetRegister(10, 123);
    // 0xFFFE prints as 65534 unsigned, which is the number PolledValues captures.
    device.SetRegister(11, 0xFFFE);
    device.SetRegister(12, 4464);

    const QString holding = Mbpoll(simulator.PortPath(), {"-t", "4", "-r", "10", "-c", "3"});
    EXPECT_EQ(PolledValues(holding), (std::map<int, int>{{10, 123}, {11, 65534}, {12, 4464}}))
        << holding.toStdString();
    // -t 3 reads input registers with code 4; the expected 4464 is what was set in register 12.
    const QString input = Mbpoll(simulator.PortPath(), {"-t", "3", "-r", "12", "-c", "1"});
    EXPECT_EQ(PolledValues(input), (std::map<int, int>{{12, 4464}})) << input.toStdString();
    // -t 4 with a value after the port writes one holding register; 65531 is 0xFFFB.
    const QString written = Mbpoll(simulator.PortPath(), {"-t", "4", "-r", "20"}, {"65531"});
    EXPECT_TRUE(written.contains("Written 1 references")) << written.toStdString();
    EXPECT_EQ(device.Register(20), 0xFFFB);

    // Byte 1 of each frame is the function code after the address byte, so the three mbpoll runs
    // show up as 3, 4 and 6.
    std::vector<int> codes;
    for (const auto& frame : device.FramesReceived())
        codes.push_back(frame[1]);
    EXPECT_EQ(codes, std::vector<int>({3, 4, 6}));
}

} // namespace

namespace {

// brevlo-sim serving the shipped PT-300: mbpoll sees the description's identification (the
// version registers crossed, as the device search expects them) and password.
TEST(Mbpoll, SeesTheValuesOfTheDescriptionServedByBrevloSim) {
    ChildProcess simulator(TestPaths::Bin("brevlo-sim"),
                           {"--description", TestPaths::Bin("descriptors/PT-300.dsx")});
    // brevlo-sim's first line of output is the path of its port.
    const auto port = simulator.ReadLine();
    ASSERT_TRUE(port.has_value()) << "brevlo-sim did not start";

    const QString identification = Mbpoll(*port, {"-t", "4", "-r", "0", "-c", "3"});
    EXPECT_EQ(PolledValues(identification), (std::map<int, int>{{0, 0x0300}, {1, 0x0105}, {2, 2}}))
        << identification.toStdString();
    const QString password = Mbpoll(*port, {"-t", "3", "-r", "345", "-c", "1"});
    EXPECT_EQ(PolledValues(password), (std::map<int, int>{{345, 1234}})) << password.toStdString();
    const QString written = Mbpoll(*port, {"-t", "4", "-r", "41"}, {"77"});
    EXPECT_TRUE(written.contains("Written 1 references")) << written.toStdString();
    const QString damping = Mbpoll(*port, {"-t", "3", "-r", "41", "-c", "1"});
    EXPECT_EQ(PolledValues(damping), (std::map<int, int>{{41, 77}})) << damping.toStdString();
    // An address the model does not have is refused.
    const QString missing = Mbpoll(*port, {"-t", "4", "-r", "3", "-c", "1"});
    // A refused read prints no value lines, so the map is empty.
    EXPECT_TRUE(PolledValues(missing).empty()) << missing.toStdString();
}

} // namespace
