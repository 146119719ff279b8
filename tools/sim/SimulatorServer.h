#pragma once

#include "FrameHandler.h"
#include "LineExpectation.h"
#include "PseudoTerminal.h"
#include "RequestFramer.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>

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
    QString PortPath() const { return terminal_.SlavePath(); }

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

    Clock::duration WireTime(size_t bytes) const;
    // Sleeps until the moment; false when Stop() came first.
    bool WaitUntil(Clock::time_point moment);
    void Send(const std::vector<uint8_t>& bytes);
    bool AnswerFrames(Clock::time_point firstByte);

    FrameHandler& device_;
    PseudoTerminal terminal_;
    RequestFramer framer_;
    std::atomic<int> pacing_{0};
    std::mutex expectationMutex_;
    LineExpectation expectation_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};
