#include "communication/NetworkPort.h"
#include "ResultPrinting.h"
#include "SimulatorThread.h"
#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/CommunicationFailure.h"
#include "communication/Modbus.h"
#include "communication/ModbusCrc.h"
#include "communication/ModbusFrame.h"
#include "communication/ResultCodeTexts.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// --- Port names ----------------------------------------------------------------------------

TEST(NetworkAddressTest, TakesBothUrlFormsWithTheirDefaults) {
    struct Case {
        const char* name;
        NetworkAddress::Kind kind;
        const char* host;
        uint16_t port;
        const char* shown;
    };
    const Case cases[] = {
        {"tcp://10.0.0.5", NetworkAddress::Kind::ModbusTcp, "10.0.0.5", 502, "10.0.0.5:502"},
        {"TCP://gw-3.plant.example:1502", NetworkAddress::Kind::ModbusTcp, "gw-3.plant.example",
         1502, "gw-3.plant.example:1502"},
        {"rtu+tcp://192.168.1.20:4001", NetworkAddress::Kind::RtuOverTcp, "192.168.1.20", 4001,
         "192.168.1.20:4001"},
        {"tcp://[::1]:502", NetworkAddress::Kind::ModbusTcp, "::1", 502, "[::1]:502"},
        {"rtu+tcp://[fe80::1]:23", NetworkAddress::Kind::RtuOverTcp, "fe80::1", 23, "[fe80::1]:23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NetworkAddress::IsNetworkName(c.name));
        const auto address = NetworkAddress::Parse(c.name);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->kind, c.kind);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->HostAndPort(), c.shown);
    }
    EXPECT_EQ(NetworkAddress::Parse("tcp://10.0.0.5")->OtherKindUrl(), "rtu+tcp://10.0.0.5:502");
    EXPECT_EQ(NetworkAddress::Parse("rtu+tcp://h:4001")->OtherKindUrl(), "tcp://h:4001");
}

TEST(NetworkAddressTest, RefusesAnythingButHostAndPort) {
    const char* refused[] = {
        "rtu+tcp://10.0.0.5", // a serial device server has no default port
        "tcp://",
        "tcp://:502",
        "tcp://10.0.0.5:0",
        "tcp://10.0.0.5:65536",
        "tcp://10.0.0.5:+502",
        "tcp://10.0.0.5:502:3",
        "tcp://user@10.0.0.5",
        "tcp://10.0.0.5/path",
        "tcp://10.0.0.5?proxy=1",
        "tcp://host;reboot",
        "tcp://$(reboot)",
        "tcp://ho st",
        "tcp://-host",
        "tcp://host..example",
        "tcp://[::1",
        "tcp://[zz::1]:502",
        "tcp://[::1]502",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(NetworkAddress::IsNetworkName(name));
        QString error;
        EXPECT_FALSE(NetworkAddress::Parse(name, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    // Device names are no network names, and go to the serial port.
    for (const char* name : {"/dev/ttyUSB0", "ttyS0", "/tmp/tcp://x"}) {
        EXPECT_FALSE(NetworkAddress::IsNetworkName(name)) << name;
        EXPECT_EQ(dynamic_cast<NetworkPort*>(PortForName(name).get()), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<NetworkPort*>(PortForName("tcp://h").get()), nullptr);
}

// --- A server the test plays by hand ---------------------------------------------------------

// A listening socket on the loopback address. A client's connection completes in the kernel
// before Accept, so the test can connect first and take the server's end after.
class LoopbackServer {
public:
    LoopbackServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket on the loopback address: " << strerror(errno);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        for (const int client : clients_)
            close(client);
        close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    QString Url(const char* scheme) const {
        return QString::fromLatin1(scheme) + QStringLiteral("127.0.0.1:") + QString::number(port_);
    }
    int Accept() {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clients_.push_back(client);
        return client;
    }
    // Exactly count bytes, or fewer when the bound (a safety net only) passes.
    static Bytes Receive(int client, size_t count) {
        Bytes bytes;
        while (bytes.size() < count) {
            struct pollfd descriptor {
                client, POLLIN, 0
            };
            if (poll(&descriptor, 1, 10000) <= 0)
                break;
            uint8_t chunk[256];
            const ssize_t n = recv(client, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }
    static void Send(int client, const Bytes& bytes) {
        ASSERT_EQ(send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }

private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<int> clients_;
};

Bytes RtuRequest(uint8_t slave, uint8_t code, uint16_t address, uint16_t countOrValue) {
    const auto frame = ModbusFrame::BuildRequest(slave, code, address, countOrValue);
    return Bytes(frame.begin(), frame.end());
}

// A Modbus TCP answer to a one-register read: header, unit, code 3, byte count, value.
Bytes MbapReadAnswer(uint16_t transaction, uint8_t unit, uint16_t value) {
    return {uint8_t(transaction >> 8), uint8_t(transaction), 0, 0, 0, 5, unit, 3, 2,
            uint8_t(value >> 8),       uint8_t(value)};
}

Bytes RtuReadAnswer(uint8_t slave, uint16_t value) {
    Bytes frame = {slave, 3, 2, uint8_t(value >> 8), uint8_t(value), 0, 0};
    ModbusCrc::Append(frame.data(), frame.size());
    return frame;
}

Bytes ReadAll(NetworkPort& port, size_t expected) {
    Bytes buffer(expected + 8, 0);
    const size_t count =
        port.Read(buffer.data(), buffer.size(),
                  [expected](const uint8_t*, size_t received) { return received >= expected; });
    buffer.resize(count);
    return buffer;
}

class NetworkPortTest : public ::testing::Test {
protected:
    void Open(NetworkPort& port, const char* scheme) {
        ASSERT_TRUE(port.Open(server.Url(scheme)));
        ASSERT_TRUE(port.ReadSettings());
        ASSERT_TRUE(port.ApplySettings(SerialLineSettings{}));
        // Generous: the verdict never depends on how fast the machine is.
        port.SetReadTimeouts({0, 0, 10000});
        client = server.Accept();
        ASSERT_GE(client, 0);
    }

    LoopbackServer server;
    int client = -1;
};

TEST_F(NetworkPortTest, ModbusTcpRequestsCarryTheSlaveAsUnitAndANewTransactionEach) {
    NetworkPort port;
    Open(port, "tcp://");
    EXPECT_FALSE(port.SetRts(true)) << "the line is the gateway's: no RTS here";
    const Bytes first = RtuRequest(7, 3, 0x0102, 1);
    ASSERT_TRUE(port.Write(first.data(), first.size()));
    EXPECT_EQ(LoopbackServer::Receive(client, 12),
              (Bytes{0, 1, 0, 0, 0, 6, 7, 3, 0x01, 0x02, 0, 1}));
    const Bytes second = RtuRequest(9, 6, 0x0010, 0xABCD);
    ASSERT_TRUE(port.Write(second.data(), second.size()));
    EXPECT_EQ(LoopbackServer::Receive(client, 12),
              (Bytes{0, 2, 0, 0, 0, 6, 9, 6, 0x00, 0x10, 0xAB, 0xCD}));
    // A frame with a spoilt CRC is not sent at all.
    Bytes spoilt = first;
    spoilt.back() ^= 0xFF;
    EXPECT_FALSE(port.Write(spoilt.data(), spoilt.size()));
}

// The late answer to an earlier request, merged in one segment with this request's answer:
// only this request's answer comes up, as the RTU frame the device would have sent.
TEST_F(NetworkPortTest, AnAnswerUnderAnotherTransactionIsNeverHandedUp) {
    NetworkPort port;
    Open(port, "tcp://");
    const Bytes request = RtuRequest(1, 3, 100, 1);
    ASSERT_TRUE(port.Write(request.data(), request.size())); // transaction 1: no answer yet
    port.Purge(); // as the link does before it asks again
    ASSERT_TRUE(port.Write(request.data(), request.size())); // transaction 2
    Bytes both = MbapReadAnswer(1, 1, 0x1111);
    const Bytes own = MbapReadAnswer(2, 1, 0x2222);
    both.insert(both.end(), own.begin(), own.end());
    LoopbackServer::Send(client, both);
    EXPECT_EQ(ReadAll(port, 7), RtuReadAnswer(1, 0x2222));
    EXPECT_EQ(port.KindHint(), PortKindHint::None);
}

// A gateway may fill the unit identifier its own way (0, 255): the transaction identifier is
// what names the request.
TEST_F(NetworkPortTest, TheAnswerIsTheRequestsWhateverUnitTheGatewayFillsIn) {
    NetworkPort port;
    Open(port, "tcp://");
    const Bytes request = RtuRequest(12, 3, 100, 1);
    ASSERT_TRUE(port.Write(request.data(), request.size()));
    LoopbackServer::Send(client, MbapReadAnswer(1, 255, 0x0BCD));
    EXPECT_EQ(ReadAll(port, 7), RtuReadAnswer(12, 0x0BCD));
}

// One byte per segment, the way socat -b1 passes an answer on: the frame is whole all the same.
TEST_F(NetworkPortTest, AnAnswerInOneByteSegmentsIsRebuiltWhole) {
    for (const char* scheme : {"tcp://", "rtu+tcp://"}) {
        SCOPED_TRACE(scheme);
        NetworkPort port;
        Open(port, scheme);
        const bool modbusTcp = std::string(scheme) == "tcp://";
        const Bytes request = RtuRequest(1, 3, 100, 1);
        ASSERT_TRUE(port.Write(request.data(), request.size()));
        LoopbackServer::Receive(client, modbusTcp ? 12 : 8);
        const Bytes answer = modbusTcp ? MbapReadAnswer(1, 1, 0x0102) : RtuReadAnswer(1, 0x0102);
        std::thread sender([this, answer] {
            for (const uint8_t byte : answer) {
                LoopbackServer::Send(client, {byte});
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        EXPECT_EQ(ReadAll(port, 7), RtuReadAnswer(1, 0x0102));
        sender.join();
    }
}

TEST_F(NetworkPortTest, BytesOfTheOtherKindAreRecognised) {
    {
        SCOPED_TRACE("an RTU answer on a Modbus TCP port");
        NetworkPort port;
        Open(port, "tcp://");
        // Nothing is handed up, so the read lasts its whole time: the bytes are in the socket
        // before it starts (a loopback send delivers at once).
        port.SetReadTimeouts({0, 0, 200});
        const Bytes request = RtuRequest(1, 3, 0, 1);
        ASSERT_TRUE(port.Write(request.data(), request.size()));
        LoopbackServer::Send(client, RtuReadAnswer(1, 0x0300));
        EXPECT_TRUE(ReadAll(port, 7).empty());
        EXPECT_EQ(port.KindHint(), PortKindHint::LooksLikeRtu);
    }
    {
        SCOPED_TRACE("a Modbus TCP answer on an RTU over TCP port");
        NetworkPort port;
        Open(port, "rtu+tcp://");
        port.SetReadTimeouts({0, 0, 200});
        const Bytes request = RtuRequest(1, 3, 0, 1);
        ASSERT_TRUE(port.Write(request.data(), request.size()));
        // What a Modbus TCP server makes of an RTU frame: an exception under the "transaction"
        // of the frame's first two bytes.
        LoopbackServer::Send(client, {0x01, 0x03, 0, 0, 0, 3, 0x84, 0x8A, 0x01});
        ReadAll(port, 7);
        EXPECT_EQ(port.KindHint(), PortKindHint::LooksLikeModbusTcp);
    }
}

// --- The link over network ports ---------------------------------------------------------------

TEST_F(NetworkPortTest, TheLinkStopsAtALostConnectionAndSaysSo) {
    ModbusRTUPort::ForgetLearntLines();
    for (const char* scheme : {"tcp://", "rtu+tcp://"}) {
        SCOPED_TRACE(scheme);
        ModbusRTUPort link;
        ASSERT_EQ(link.Open(server.Url(scheme), 7, 3, 2, 0, 10000),
                  ModbusRTUPort::OpenOutcome::Opened);
        const int accepted = server.Accept();
        // The server goes away as soon as the request has come: nothing was answered.
        std::thread closer([accepted, scheme] {
            LoopbackServer::Receive(accepted, std::string(scheme) == "tcp://" ? 12 : 8);
            shutdown(accepted, SHUT_RDWR);
        });
        uint16_t value = 0;
        EXPECT_EQ(link.Request(1, 3, 100, 1, &value), ModbusRTUPort::Outcome::Failed);
        closer.join();
        EXPECT_EQ(link.LastError(), ModbusRTUPort::LastErrorCode::ConnectionLost);
        EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    }
}

class NetworkFailureTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Ctranslationcontroller::LoadLanguageFiles();
    }
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }
    static QString Filled(StringsList::String id, const QString& param,
                          const QString& value = QString()) {
        return Ctranslationcontroller::GetString(id)
            .replace("[PARAM]", param)
            .replace("[VALUE]", value);
    }
};

// Each way of not getting through has its own message, naming host and port.
TEST_F(NetworkFailureTextTest, EachConnectionFailureIsNamedWithHostAndPort) {
    // A port bound but not listening refuses connections, whatever else runs on the machine.
    const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);
    const QString closedPort = QString::number(ntohs(address.sin_port));

    struct Case {
        QString name;
        CommunicationFailure::Kind kind;
        QString text;
    };
    const Case cases[] = {
        {"tcp://127.0.0.1:" + closedPort, CommunicationFailure::Kind::ConnectionRefused,
         Filled(TextId::NetworkConnectionRefused, "127.0.0.1:" + closedPort)},
        {"rtu+tcp://127.0.0.1:" + closedPort, CommunicationFailure::Kind::ConnectionRefused,
         Filled(TextId::NetworkConnectionRefused, "127.0.0.1:" + closedPort)},
        {"tcp://no-such-host.invalid", CommunicationFailure::Kind::HostNotFound,
         Filled(TextId::NetworkHostNotFound, "no-such-host.invalid:502")},
        {"rtu+tcp://no-port", CommunicationFailure::Kind::BadNetworkAddress,
         Filled(TextId::NetworkAddressInvalid, "rtu+tcp://no-port")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ModbusRTUPort link;
        const auto opened = link.Open(c.name, 7, 3, 2, 0, 100);
        ASSERT_EQ(opened, ModbusRTUPort::OpenOutcome::PortNotOpened);
        const CommunicationFailure failure = CommunicationFailure::OfOpen(link, opened, c.name);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_TRUE(failure.IsPortTrouble());
        EXPECT_EQ(failure.Text(), c.text);
    }
    close(bound);
}

// The message a result code gets speaks of the connection over a network port, of the serial
// port otherwise; codes that have nothing to do with the port read the same on either.
TEST_F(NetworkFailureTextTest, OverANetworkPortTheResultSpeaksOfTheConnection) {
    using Code = Ccommunicationcontroller::ResultCode;
    struct Case {
        Code code;
        const char* port;
        StringsList::String text;
    };
    const Case cases[] = {
        {Code::PortNotOpened, "/dev/ttyUSB0", TextId::PortNotOpened},
        {Code::PortNotOpened, "tcp://10.0.0.5:502", TextId::ConnectionNotMade},
        {Code::PortNotOpened, "rtu+tcp://10.0.0.7:4001", TextId::ConnectionNotMade},
        {Code::PortNotClosed, "/dev/ttyUSB0", TextId::PortNotClosed},
        {Code::PortNotClosed, "tcp://10.0.0.5:502", TextId::ConnectionNotClosed},
        {Code::RegisterNotRead, "tcp://10.0.0.5:502", TextId::RegisterNotRead},
        {Code::RegisterNotWritten, "rtu+tcp://10.0.0.7:4001", TextId::RegisterNotWritten},
        {Code::Success, "tcp://10.0.0.5:502", StringsList::NoText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + std::to_string(int(c.code)));
        EXPECT_EQ(ResultCodeTexts::MessageFor(c.code, QString::fromLatin1(c.port)), c.text);
    }
    // What the pages and the command line show: the connection's message, then its reason.
    ModbusRTUPort link;
    const QString refused = QStringLiteral("tcp://no-such-host.invalid");
    ASSERT_EQ(link.Open(refused, 7, 3, 2, 0, 100), ModbusRTUPort::OpenOutcome::PortNotOpened);
    Ccommunicationcontroller::SetLastFailureForTests(
        CommunicationFailure::OfOpen(link, ModbusRTUPort::OpenOutcome::PortNotOpened, refused));
    EXPECT_EQ(ResultCodeTexts::Explained(Code::PortNotOpened),
              Ctranslationcontroller::GetString(TextId::ConnectionNotMade) + ' ' +
                  Filled(TextId::NetworkHostNotFound, "no-such-host.invalid:502"));
}

// A gateway's own exceptions say where the trouble is: its routing, or the device behind it.
TEST_F(NetworkFailureTextTest, GatewayExceptionsAreNamed) {
    LoopbackServer server;
    for (const uint8_t code : {uint8_t(0x0A), uint8_t(0x0B), uint8_t(0x02)}) {
        SCOPED_TRACE(int(code));
        ModbusRTUPort link;
        ASSERT_EQ(link.Open(server.Url("tcp://"), 7, 3, 2, 0, 10000),
                  ModbusRTUPort::OpenOutcome::Opened);
        const int accepted = server.Accept();
        std::thread gateway([accepted, code] {
            const Bytes request = LoopbackServer::Receive(accepted, 12);
            if (request.size() == 12)
                LoopbackServer::Send(accepted, {request[0], request[1], 0, 0, 0, 3, 4, 0x83, code});
        });
        uint16_t value = 0;
        EXPECT_EQ(link.Request(4, 3, 100, 1, &value), ModbusRTUPort::Outcome::Failed);
        gateway.join();
        const CommunicationFailure failure = CommunicationFailure::OfRequest(link, 4);
        EXPECT_EQ(failure.kind, CommunicationFailure::Kind::Exception);
        const QString expected = code == 0x0A   ? Filled(TextId::GatewayPathUnavailable, "4")
                                 : code == 0x0B ? Filled(TextId::GatewayTargetNoAnswer, "4")
                                                : Filled(TextId::ExceptionFromSlave, "4", "2");
        EXPECT_EQ(failure.Text(), expected);
        EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
    }
}

// The simulated device behind both kinds of port: what the link reads and writes is the
// device's, as on its pseudo-terminal.
TEST(NetworkLinkTest, ReadsAndWritesReachTheDeviceOverBothKinds) {
    ModbusRTUPort::ForgetLearntLines();
    SimulatorThread simulator(1, 0, true);
    ASSERT_TRUE(simulator.IsRunning()) << simulator.Error().toStdString();
    simulator.Device().SetRegister(100, 0xBEEF);
    uint16_t next = 1000;
    for (const auto kind :
         {SimulatorServer::TcpKind::ModbusTcp, SimulatorServer::TcpKind::RtuOverTcp}) {
        const QString url = simulator.Url(kind);
        SCOPED_TRACE(url.toStdString());
        ModbusRTUPort link;
        ASSERT_EQ(link.Open(url, 7, 3, 2, 0, 5000), ModbusRTUPort::OpenOutcome::Opened);
        uint16_t value = 0;
        EXPECT_EQ(link.Request(1, 3, 100, 1, &value), ModbusRTUPort::Outcome::Done);
        EXPECT_EQ(value, 0xBEEF);
        uint16_t written = ++next;
        EXPECT_EQ(link.Request(1, 6, 101, 1, &written), ModbusRTUPort::Outcome::Done);
        EXPECT_EQ(simulator.Device().Register(101), next);
        uint16_t bits[2] = {};
        EXPECT_EQ(link.Request(1, 1, 100, 9, bits), ModbusRTUPort::Outcome::Done);
        EXPECT_EQ(bits[0], 0x03);
        EXPECT_EQ(link.Close(), ModbusRTUPort::Outcome::Done);
        // Another slave address gets no answer: silence, as on a serial line.
        ModbusRTUPort silent;
        ASSERT_EQ(silent.Open(url, 7, 3, 2, 0, 20), ModbusRTUPort::OpenOutcome::Opened);
        EXPECT_EQ(silent.Request(9, 3, 100, 1, &value), ModbusRTUPort::Outcome::Failed);
        EXPECT_EQ(silent.LastError(), ModbusRTUPort::LastErrorCode::NoOrShortResponse);
    }
}

} // namespace
