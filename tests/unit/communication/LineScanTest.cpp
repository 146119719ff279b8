/*
 * Tests the search for a device across serial settings and addresses. ScanPlan orders the settings
 * (stored first, then common ones) and the addresses, and gives each probe its wait as wire time
 * plus a turnaround. LineScan::Run opens the port once, sends one read request per address and
 * setting, and accepts only an intact answer from that address. Callbacks report progress and can
 * cancel. The port is closed at the end of every outcome shown. A scripted line answers only at
 * 19200 8E1, and a real PosixSerialPort shows how open failures are reported.
 */
#include "communication/LineScan.h"
#include "ScriptedSerialPort.h"
#include "communication/LinkTrace.h"
#include "communication/ModbusFrame.h"
#include "communication/PosixSerialPort.h"
#include "communication/ScanCatalogue.h"
#include "foundation/Cconfigurationcontroller.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Stored settings on "ttyS9" with a 300 ms timeout. Only the baud, parity and address vary.
ConnectionSettings Stored(int baudIndex, int parityIndex, int address) {
    ConnectionSettings settings;
    settings.portName = QStringLiteral("ttyS9");
    settings.baudIndex = baudIndex;
    settings.dataBitsIndex = 3;
    settings.parityIndex = parityIndex;
    settings.timeout = 300;
    settings.slaveAddress = address;
    return settings;
}

// Settings rendered as baud, data bits, parity and stop bits, e.g. "9600 8E1".
QStringList Texts(const std::vector<ScanSetting>& settings) {
    QStringList texts;
    for (const ScanSetting& setting : settings)
        texts << ScanPlan::Text(setting);
    return texts;
}

TEST(ScanPlanTest, StoredSettingsThenTheCommonOnesThenTheRest) {
    // Stored(7, 2, 1) is 115200 8N1, so it comes first. The 24 settings hold no duplicates.
    QStringList order = Texts(ScanPlan::Settings({}, Stored(7, 2, 1)));
    ASSERT_EQ(order.size(), 24);
    EXPECT_EQ(order.mid(0, 7), QStringList({"115200 8N1", "9600 8E1", "9600 8N1", "19200 8E1",
                                            "19200 8N1", "9600 8O1", "19200 8O1"}));
    EXPECT_EQ(order.last(), QStringLiteral("1200 8O1"));
    EXPECT_EQ(order.removeDuplicates(), 0);

    // Two stored stop bits are tried as stored; limits leave out what they do not name.
    ScanPlan::Limits limits;
    limits.baudIndices = {4, 1};
    limits.parityIndices = {0};
    // Stored 2400 8E with two stop bits gives "2400 8E2" first. Baud 2400 with one stop bit is
    // still tried later, and only bauds 4 and 1 with parity 0 appear.
    ConnectionSettings twoStops = Stored(1, 0, 1);
    twoStops.stopBits = 1;
    EXPECT_EQ(Texts(ScanPlan::Settings(limits, twoStops)),
              QStringList({"2400 8E2", "19200 8E1", "2400 8E1"}));
}

TEST(ScanPlanTest, StoredAddressThenOneToTenAnd247First) {
    // Stored 37 first, then 1–10, then 247, then 11 upward, skipping 37. The 247 addresses end at
    // 246.
    const auto order = ScanPlan::Addresses({}, 37);
    ASSERT_EQ(order.size(), 247u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 13),
              std::vector<int>({37, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 247, 11}));
    EXPECT_EQ(order.back(), 246);
    ScanPlan::Limits limits;
    limits.firstAddress = 5;
    limits.lastAddress = 12;
    // The stored address 1 lies outside 5–12, so it is left out and the range runs in plain order.
    EXPECT_EQ(ScanPlan::Addresses(limits, 1), std::vector<int>({5, 6, 7, 8, 9, 10, 11, 12}));
}

// Devices answer up to 20 ms after the request: every probe waits that long beyond the wire
// time, and longer when the user asks for it; a shorter timeout never cuts the wait.
TEST(ScanPlanTest, TheWaitIsTheWireTimePlusATurnaroundOfAtLeast20Ms) {
    const ScanSetting slowEven{3, 0, 0}; // 9600 8E1: 11 bits a character
    const ScanSetting fast{7, 2, 0};     // 115200 8N1: 10 bits a character
    // 8 bytes × 11 bits ÷ 9600 = 9166.7 µs, rounded up to 9167. 15 × 10 ÷ 115200 = 1302.1 µs,
    // rounded up to 1303.
    EXPECT_EQ(ScanPlan::WireTime(slowEven, 8), microseconds(9167));
    EXPECT_EQ(ScanPlan::WireTime(fast, 15), microseconds(1303));
    const struct {
        ScanSetting setting;
        int userTimeoutMs;
        microseconds wait;
    } cases[] = {
        {slowEven, 0, microseconds(17188) + milliseconds(20)},
        {slowEven, 10, microseconds(17188) + milliseconds(20)},
        {slowEven, 1000, microseconds(17188) + milliseconds(1000)},
        {fast, 0, microseconds(1303) + milliseconds(20)},
        {fast, 300, microseconds(1303) + milliseconds(300)},
    };
    // The wire time covers 8 + 7 = 15 bytes (15 × 11 ÷ 9600 → 17188 µs), plus the larger of 20 ms
    // and the user's timeout.
    for (const auto& c : cases)
        EXPECT_EQ(ScanPlan::ProbeWait(c.setting, 8, 7, c.userTimeoutMs), c.wait)
            << ScanPlan::Text(c.setting).toStdString() << ", timeout " << c.userTimeoutMs;
}

// TIMEOUT as the program writes it by default says nothing about the line; one the user
// changed, or --timeout, does.
TEST(ScanPlanTest, OnlyATimeoutTheUserSetCounts) {
    ConnectionSettings settings;
    settings.timeout = Cconfigurationcontroller::DefaultTimeoutMs;
    // The default timeout counts as unset (0). A command-line timeout wins over the stored one in
    // both cases.
    EXPECT_EQ(ScanCatalogue::UserTimeoutMs(settings, std::nullopt), 0);
    EXPECT_EQ(ScanCatalogue::UserTimeoutMs(settings, 1000), 1000);
    settings.timeout = 50;
    EXPECT_EQ(ScanCatalogue::UserTimeoutMs(settings, std::nullopt), 50);
    EXPECT_EQ(ScanCatalogue::UserTimeoutMs(settings, 10), 10);
}

TEST(LineScanAnswerTest, OnlyAnIntactAnswerOfTheAddressToTheFunctionCounts) {
    const LineScan::Probe probe{3, 0x10};
    // Address 37 is 0x25: function 3, register 0x0010, one register.
    const Bytes request = LineScan::ProbeFrame(probe, 37);
    EXPECT_EQ(HexText(request), HexText(WithCrc(HexBytes("25 03 00 10 00 01"))));
    const Bytes answer = WithCrc(HexBytes("25 03 02 03 00"));
    Bytes spoiled = answer;
    spoiled[4] ^= 1;
    Bytes echoThenAnswer = request;
    echoThenAnswer.insert(echoThenAnswer.end(), answer.begin(), answer.end());
    const struct {
        const char* name;
        Bytes received;
        bool holds;
        int value;
    } cases[] = {
        {"answer", answer, true, 0x300},
        {"echo of the request, then the answer", echoThenAnswer, true, 0x300},
        {"exception answer", WithCrc(HexBytes("25 83 02")), true, -1},
        {"echo alone", request, false, 0},
        {"CRC wrong", spoiled, false, 0},
        {"another address", WithCrc(HexBytes("26 03 02 03 00")), false, 0},
        {"another function", WithCrc(HexBytes("25 04 02 03 00")), false, 0},
        {"cut short", Bytes(answer.begin(), answer.end() - 1), false, 0},
        {"noise", HexBytes("FF 00 80 25 03 02 FF"), false, 0},
    };
    for (const auto& test : cases) {
        int value = 0;
        EXPECT_EQ(LineScan::HoldsAnswer(test.received, probe, 37, &value), test.holds) << test.name;
        if (test.holds) {
            EXPECT_EQ(value, test.value) << test.name;
        }
    }
}

// A line with one device at 19200 8E1, address 37, answering only at its own settings; other
// settings bring noise.
class LineScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only 19200 with even parity answers. Other settings bring three noise bytes, and unknown
        // addresses at the right setting bring silence.
        line->responder = [this](const Bytes& request) -> std::optional<Bytes> {
            const auto& settings = *line->appliedSettings;
            if (settings.baudRate != 19200 || settings.parity != SerialParity::Even)
                return HexBytes("FF 00 FE");
            for (const int address : devices)
                if (request[0] == address)
                    return WithCrc(Bytes{request[0], request[1], 2, 0x03, 0x00});
            return std::nullopt;
        };
        request.portName = QStringLiteral("ttyS9");
        request.stored = Stored(7, 2, 1);
        request.probe = {3, 0x10};
    }

    LineScan::Result Scan(const LineScan::Callbacks& callbacks = {}) {
        ScriptedSerialPort port(line);
        return LineScan::Run(request, port, callbacks);
    }

    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    std::vector<int> devices = {37};
    LineScan::Request request;
};

TEST_F(LineScanTest, FindsTheDeviceWithOneReadPerAddressAndStopsThere) {
    request.limits.firstAddress = 30;
    request.limits.lastAddress = 40;
    // Stored address 1 lies outside 30–40, so each setting probes 30–40 in order. Found setting
    // {4, 0, 0} is 19200 8E1.
    const LineScan::Result result = Scan();
    ASSERT_EQ(result.outcome, LineScan::Outcome::Found);
    ASSERT_EQ(result.found.size(), 1u);
    EXPECT_EQ(result.found[0].address, 37);
    EXPECT_EQ(result.found[0].setting, (ScanSetting{4, 0, 0}));
    EXPECT_EQ(result.found[0].value, 0x300);
    EXPECT_EQ(Texts(result.settingsTried),
              QStringList({"115200 8N1", "9600 8E1", "9600 8N1", "19200 8E1"}));
    // Three settings of 11 addresses, then 37 is the eighth of the fourth; one read request
    // each and nothing else.
    EXPECT_EQ(line->written.size(), 3u * 11 + 8);
    for (const Bytes& frame : line->written) {
        ASSERT_EQ(frame.size(), ModbusFrame::RequestLength);
        EXPECT_EQ(frame[1], 3);
    }
    // The port is closed once the device is found.
    EXPECT_FALSE(line->isOpen);
}

TEST_F(LineScanTest, AllFindsEveryDeviceAndASilentLineReportsTheSettingsTried) {
    devices = {37, 47};
    request.all = true;
    request.limits.firstAddress = 30;
    request.limits.lastAddress = 50;
    // Two bauds × two parities make four settings.
    request.limits.baudIndices = {4, 7};
    request.limits.parityIndices = {0, 2};
    LineScan::Result result = Scan();
    ASSERT_EQ(result.found.size(), 2u);
    EXPECT_EQ(result.found[0].address, 37);
    EXPECT_EQ(result.found[1].address, 47);
    // With `all` set, the scan goes through all four settings even after both devices turn up at
    // 19200 8E1.
    EXPECT_EQ(Texts(result.settingsTried),
              QStringList({"115200 8N1", "19200 8E1", "19200 8N1", "115200 8E1"}));

    devices.clear();
    line->written.clear();
    request.all = false;
    request.limits.lastAddress = 40;
    result = Scan();
    EXPECT_EQ(result.outcome, LineScan::Outcome::NothingFound);
    EXPECT_EQ(result.settingsTried.size(), 4u);
    // Four settings × 11 addresses, none answering.
    EXPECT_EQ(line->written.size(), 4u * 11);
}

TEST_F(LineScanTest, ACancelStopsTheScanClosesThePortAndSaysHowFarItCame) {
    int asked = 0;
    int probes = 0;
    LineScan::Callbacks callbacks;
    callbacks.progress = [&](const LineScan::Progress&) { ++probes; };
    // keepGoing says yes four times and no on the fifth call, so the scan stops within the first
    // setting.
    callbacks.keepGoing = [&] { return ++asked < 5; };
    const LineScan::Result result = Scan(callbacks);
    EXPECT_EQ(result.outcome, LineScan::Outcome::Cancelled);
    EXPECT_LE(probes, 5);
    EXPECT_FALSE(line->isOpen);
    EXPECT_EQ(line->events.last(), QStringLiteral("close"));
    ASSERT_EQ(result.settingsTried.size(), 1u);
    EXPECT_EQ(result.addressesPerSetting, 247);
    // Every frame written belongs to the one setting reached.
    EXPECT_EQ(result.addressesAtLastSetting, int(line->written.size()));
}

TEST_F(LineScanTest, APortThatDoesNotOpenFailsAtOnce) {
    line->openFails = true;
    const LineScan::Result result = Scan();
    EXPECT_EQ(result.outcome, LineScan::Outcome::PortFailed);
    // The bare name "ttyS9" is reported with the "/dev/" folder before it.
    EXPECT_EQ(result.portFailure.port, QStringLiteral("/dev/ttyS9"));
    EXPECT_TRUE(line->written.empty());
}

// The progress counts every probe once and estimates the time left from the waits still to
// come: at the start, all of them.
TEST_F(LineScanTest, TheProgressCountsTheProbesAndEstimatesTheTimeLeft) {
    devices.clear();
    request.limits.firstAddress = 1;
    request.limits.lastAddress = 4;
    // 2 settings × 4 addresses = 8 probes. The stored 115200 8N1 comes before 19200 8N1.
    request.limits.baudIndices = {4, 7};
    request.limits.parityIndices = {2};
    std::vector<LineScan::Progress> steps;
    LineScan::Callbacks callbacks;
    callbacks.progress = [&](const LineScan::Progress& step) { steps.push_back(step); };
    EXPECT_EQ(Scan(callbacks).outcome, LineScan::Outcome::NothingFound);
    ASSERT_EQ(steps.size(), 8u);
    const ScanSetting fast{7, 2, 0};
    const ScanSetting slower{4, 2, 0};
    const auto planned =
        4 * (ScanPlan::ProbeWait(fast, 8, 7, 0) + ScanPlan::ProbeWait(slower, 8, 7, 0));
    // Before the first probe every wait is still to come.
    EXPECT_EQ(steps.front().left, std::chrono::duration_cast<milliseconds>(planned));
    for (size_t i = 0; i < steps.size(); ++i) {
        // Progress is reported before each probe, so `done` runs 0 to 7.
        EXPECT_EQ(steps[i].done, int(i));
        EXPECT_EQ(steps[i].total, 8);
        EXPECT_EQ(steps[i].setting, i < 4 ? fast : slower);
    }
    // The last probe has only its own wait left, however slow the pace was.
    EXPECT_GE(steps.back().left, milliseconds(20));
    EXPECT_LT(steps.back().left, steps.front().left);
    // By the last step, four fast probes and three slower ones have run. That is at least seven
    // fast waits, less 1 ms for rounding.
    EXPECT_GE(steps.back().elapsed,
              std::chrono::duration_cast<milliseconds>(7 * ScanPlan::ProbeWait(fast, 8, 7, 0)) -
                  milliseconds(1));
}

// Every frame of the scan goes to the trace, an adapter's echo marked as such.
TEST_F(LineScanTest, TheTraceShowsEveryFrameWithTheEchoApart) {
    // Every request is echoed. Only address 2 also answers, so address 1's echo alone is not taken
    // as a device.
    line->responder = [](const Bytes& request) -> std::optional<Bytes> {
        Bytes heard = request;
        if (request[0] == 2) {
            const Bytes answer = WithCrc(Bytes{2, 3, 2, 0x03, 0x00});
            heard.insert(heard.end(), answer.begin(), answer.end());
        }
        return heard;
    };
    request.limits.baudIndices = {7};
    request.limits.parityIndices = {2};
    QStringList traced;
    // The sink captures the local list, so it is cleared at 715 before that list goes out of
    // scope.
    LinkTrace::SetSink([&](LinkTrace::Direction direction, const QString& hex) {
        traced << LinkTrace::Text(direction, hex);
    });
    const LineScan::Result result = Scan();
    LinkTrace::SetSink(nullptr);
    // Without `all`, the scan stops at address 2, so nothing after its answer is traced.
    ASSERT_EQ(result.found.size(), 1u);
    const QString first = HexText(LineScan::ProbeFrame(request.probe, 1));
    const QString second = HexText(LineScan::ProbeFrame(request.probe, 2));
    EXPECT_EQ(traced,
              QStringList({"sent " + first, "echo " + first, "sent " + second, "echo " + second,
                           "recv " + HexText(WithCrc(HexBytes("02 03 02 03 00")))}));
}

// A port that does not open ends the scan before anything is sent, with the link's own
// reason; only such failures mean no scan can help.
TEST(LineScanPortTest, APortThatDoesNotOpenFailsAtOnceWithTheLinksReason) {
    // A missing path gives PortMissing, and an ordinary file gives NotSerial.
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QString port;
        CommunicationFailure::Kind kind;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing")), CommunicationFailure::Kind::PortMissing},
        {plain.fileName(), CommunicationFailure::Kind::NotSerial},
    };
    for (const auto& c : cases) {
        LineScan::Request request;
        request.portName = c.port;
        request.stored = Stored(7, 2, 1);
        PosixSerialPort port;
        const LineScan::Result result = LineScan::Run(request, port, {});
        EXPECT_EQ(result.outcome, LineScan::Outcome::PortFailed) << c.port.toStdString();
        EXPECT_EQ(result.portFailure.kind, c.kind) << c.port.toStdString();
        // A full path is reported as given, with no folder added.
        EXPECT_EQ(result.portFailure.port, c.port);
        EXPECT_TRUE(result.settingsTried.empty());
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(result.portFailure.IsPortTrouble());
    }
    // A silent device is a line failure, not port trouble.
    CommunicationFailure lineFailure;
    lineFailure.kind = CommunicationFailure::Kind::NoAnswer;
    EXPECT_FALSE(lineFailure.IsPortTrouble());
}

} // namespace
