#pragma once

#include "FrameHandler.h"
#include "LineExpectation.h"
#include "PseudoTerminal.h"
#include "RequestFramer.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

// Serves a device (or a bus of them) on a pseudo-terminal until Stop(). With pacing, each answer
// arrives when it would on a real wire: the request's own transmission time, the reply delay, then
// the answer's transmission time, counted from the request's first byte.
class SimulatorServer {
public:
    // Pacing at whatever rate the master has set on its end of the line.
    static constexpr int PaceAtLineRate = -1;

    explicit SimulatorServer(FrameHandler& device);
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer&) = delete;
    SimulatorServer& operator=(const SimulatorServer&) = delete;

    bool Open(QString* error);
    [[nodiscard]] QString PortPath() const { return terminal_.SlavePath(); }

    enum class TcpKind { RtuOverTcp, ModbusTcp };
    // Also serves the device on 127.0.0.1 (never another address) at port (0: one the system
    // picks), one connection at a time as many gateways do: a second connection is closed at
    // once. RtuOverTcp passes the RTU bytes through as a serial device server does; ModbusTcp
    // answers with the MBAP header as a gateway does. Before Serve().
    bool ListenTcp(TcpKind kind, uint16_t port, QString* error);
    // The port listened on, 0 when not listening.
    [[nodiscard]] uint16_t TcpPort(TcpKind kind) const;

    // 0 answers at once; a positive rate paces at that rate; PaceAtLineRate follows the line.
    void SetPacing(int bitRate) { pacing_ = bitRate; }
    // The device's own line settings; a master with others is not answered. Safe from another
    // thread while Serve() runs.
    void SetLineExpectation(const LineExpectation& expectation);

    // Runs on the calling thread until Stop().
    void Serve();
    // Safe from another thread and from a signal handler.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] Clock::duration WireTime(size_t bytes) const;
    // Sleeps until the moment; false when Stop() came first.
    bool WaitUntil(Clock::time_point moment);
    struct TcpChannel {
        TcpKind kind = TcpKind::RtuOverTcp;
        uint16_t port = 0;
        int listener = -1;
        int client = -1;
        RequestFramer framer;
        std::vector<uint8_t> received; // Modbus TCP: bytes of a request not yet whole
        Clock::time_point firstByte{};
    };

    // Writes the bytes to the descriptor (a socket when socket is true).
    static void Send(int descriptor, const std::vector<uint8_t>& bytes, bool socket = false);
    // Answers the frames the framer holds on the descriptor; the terminal's line settings
    // count only on the terminal.
    bool AnswerFrames(RequestFramer& framer, Clock::time_point firstByte, int descriptor,
                      bool terminal);
    bool AnswerModbusTcp(TcpChannel& channel);
    void Accept(TcpChannel& channel);
    // False when Stop() came meanwhile.
    bool ServeClient(TcpChannel& channel);

    FrameHandler& device_;
    PseudoTerminal terminal_;
    RequestFramer framer_;
    std::atomic<int> pacing_{0};
    std::mutex expectationMutex_;
    LineExpectation expectation_;
    std::vector<TcpChannel> tcp_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};
