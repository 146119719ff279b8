#include "communication/LineScan.h"
#include "ScriptedSerialPort.h"
#include "communication/ModbusFrame.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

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

QStringList Texts(const std::vector<ScanSetting>& settings) {
    QStringList texts;
    for (const ScanSetting& setting : settings)
        texts << ScanPlan::Text(setting);
    return texts;
}

TEST(ScanPlanTest, StoredSettingsThenTheCommonOnesThenTheRest) {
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
    ConnectionSettings twoStops = Stored(1, 0, 1);
    twoStops.stopBits = 1;
    EXPECT_EQ(Texts(ScanPlan::Settings(limits, twoStops)),
              QStringList({"2400 8E2", "19200 8E1", "2400 8E1"}));
}

TEST(ScanPlanTest, StoredAddressThenOneToTenAnd247First) {
    const auto order = ScanPlan::Addresses({}, 37);
    ASSERT_EQ(order.size(), 247u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 13),
              std::vector<int>({37, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 247, 11}));
    EXPECT_EQ(order.back(), 246);
    ScanPlan::Limits limits;
    limits.firstAddress = 5;
    limits.lastAddress = 12;
    EXPECT_EQ(ScanPlan::Addresses(limits, 1), std::vector<int>({5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ScanPlanTest, TheWaitFollowsTheRateAndTheUserTimeoutBoundsIt) {
    const ScanSetting slowEven{3, 0, 0}; // 9600 8E1: 11 bits a character
    EXPECT_EQ(ScanPlan::WireTime(slowEven, 8), microseconds(9167));
    EXPECT_EQ(ScanPlan::ProbeWait(slowEven, 8, 7, 0),
              ScanPlan::WireTime(slowEven, 8 + 7 + 2) + milliseconds(5));
    const ScanSetting fast{7, 2, 0};
    EXPECT_LT(ScanPlan::ProbeWait(fast, 8, 7, 300), milliseconds(7));
    // A user timeout shorter than the margin shortens the wait, never below the answer itself.
    EXPECT_EQ(ScanPlan::ProbeWait(slowEven, 8, 7, 10),
              ScanPlan::WireTime(slowEven, 8) + milliseconds(10));
    EXPECT_EQ(ScanPlan::ProbeWait(slowEven, 8, 7, 1),
              ScanPlan::WireTime(slowEven, 8 + 7) + milliseconds(1));
}

TEST(LineScanAnswerTest, OnlyAnIntactAnswerOfTheAddressToTheFunctionCounts) {
    const LineScan::Probe probe{3, 0x10};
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
    EXPECT_FALSE(line->isOpen);
}

TEST_F(LineScanTest, AllFindsEveryDeviceAndASilentLineReportsTheSettingsTried) {
    devices = {37, 47};
    request.all = true;
    request.limits.firstAddress = 30;
    request.limits.lastAddress = 50;
    request.limits.baudIndices = {4, 7};
    request.limits.parityIndices = {0, 2};
    LineScan::Result result = Scan();
    ASSERT_EQ(result.found.size(), 2u);
    EXPECT_EQ(result.found[0].address, 37);
    EXPECT_EQ(result.found[1].address, 47);
    EXPECT_EQ(Texts(result.settingsTried),
              QStringList({"115200 8N1", "19200 8E1", "19200 8N1", "115200 8E1"}));

    devices.clear();
    line->written.clear();
    request.all = false;
    request.limits.lastAddress = 40;
    result = Scan();
    EXPECT_EQ(result.outcome, LineScan::Outcome::NothingFound);
    EXPECT_EQ(result.settingsTried.size(), 4u);
    EXPECT_EQ(line->written.size(), 4u * 11);
}

TEST_F(LineScanTest, ACancelStopsTheScanAndClosesThePort) {
    int asked = 0;
    int probes = 0;
    LineScan::Callbacks callbacks;
    callbacks.progress = [&](const ScanSetting&, int, int, int) { ++probes; };
    callbacks.keepGoing = [&] { return ++asked < 5; };
    const LineScan::Result result = Scan(callbacks);
    EXPECT_EQ(result.outcome, LineScan::Outcome::Cancelled);
    EXPECT_LE(probes, 5);
    EXPECT_FALSE(line->isOpen);
    EXPECT_EQ(line->events.last(), QStringLiteral("close"));
}

TEST_F(LineScanTest, APortThatDoesNotOpenFailsAtOnceWithTheReason) {
    line->openFails = true;
    const LineScan::Result result = Scan();
    EXPECT_EQ(result.outcome, LineScan::Outcome::PortFailed);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("ttyS9"))) << result.reason.toStdString();
    EXPECT_TRUE(line->written.empty());
}

} // namespace
