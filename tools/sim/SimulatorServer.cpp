#include "SimulatorServer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

struct timespec Timespec(std::chrono::steady_clock::duration duration) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    struct timespec result {};
    if (nanoseconds <= 0)
        return result;
    result.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    result.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return result;
}

} // namespace

SimulatorServer::SimulatorServer(FrameHandler& device) : device_(device) {
    int descriptors[2] = {-1, -1};
    if (pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = descriptors[0];
        wakeWrite_ = descriptors[1];
    }
}

SimulatorServer::~SimulatorServer() {
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
}

bool SimulatorServer::Open(QString* error) {
    if (wakeRead_ < 0) {
        if (error)
            *error = QStringLiteral("no wake-up pipe");
        return false;
    }
    return terminal_.Create(error);
}

void SimulatorServer::SetLineExpectation(const LineExpectation& expectation) {
    const std::lock_guard<std::mutex> lock(expectationMutex_);
    expectation_ = expectation;
}

void SimulatorServer::Stop() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
}

SimulatorServer::Clock::duration SimulatorServer::WireTime(size_t bytes) const {
    const int pacing = pacing_.load();
    if (pacing == 0 || bytes == 0)
        return Clock::duration::zero();
    const uint32_t rate = pacing > 0 ? static_cast<uint32_t>(pacing) : terminal_.LineBitRate();
    if (rate == 0)
        return Clock::duration::zero();
    const int bitsPerCharacter = pacing > 0 ? 10 : terminal_.LineBitsPerCharacter();
    const auto bits = static_cast<int64_t>(bytes) * bitsPerCharacter;
    return std::chrono::nanoseconds(bits * 1000000000 / rate);
}

bool SimulatorServer::WaitUntil(Clock::time_point moment) {
    for (;;) {
        const auto now = Clock::now();
        const struct timespec timeout = Timespec(moment > now ? moment - now : Clock::duration());
        struct pollfd wake {
            wakeRead_, POLLIN, 0
        };
        const int result = ppoll(&wake, 1, &timeout, nullptr);
        if (result > 0)
            return false;
        if (result == 0 || errno != EINTR)
            return true;
    }
}

void SimulatorServer::Send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            write(terminal_.MasterDescriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody reads the line: the bytes are lost, as on a wire
        done += static_cast<size_t>(n);
    }
}

bool SimulatorServer::AnswerFrames(Clock::time_point firstByte) {
    while (auto frame = framer_.TakeFrame()) {
        LineExpectation expectation;
        {
            const std::lock_guard<std::mutex> lock(expectationMutex_);
            expectation = expectation_;
        }
        SimulatorAnswer answer;
        if (expectation.Matches(terminal_.MasterDescriptor()))
            answer = device_.Handle(*frame);
        else if (expectation.garbage)
            answer.reply = LineExpectation::Noise(*frame);
        const auto requestEnd = firstByte + WireTime(frame->size());
        if (WireTime(1) == Clock::duration::zero() && answer.delayMs == 0) {
            // Unpaced: echo and answer leave together, as they would follow each other
            // without a gap on a wire.
            std::vector<uint8_t> bytes = answer.echo;
            bytes.insert(bytes.end(), answer.reply.begin(), answer.reply.end());
            Send(bytes);
            firstByte = Clock::now();
            continue;
        }
        if (!answer.echo.empty()) {
            if (!WaitUntil(requestEnd))
                return false;
            Send(answer.echo);
        }
        if (!answer.reply.empty()) {
            const auto replyEnd = requestEnd + std::chrono::milliseconds(answer.delayMs) +
                                  WireTime(answer.reply.size());
            if (!WaitUntil(replyEnd))
                return false;
            Send(answer.reply);
        }
        firstByte = Clock::now();
    }
    return true;
}

void SimulatorServer::Serve() {
    // Pacing needs wake-ups to the tens of microseconds, not the default 50 us slack.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    Clock::time_point firstByte = Clock::now();
    for (;;) {
        struct pollfd descriptors[2] = {{terminal_.MasterDescriptor(), POLLIN, 0},
                                        {wakeRead_, POLLIN, 0}};
        const int result = poll(descriptors, 2, -1);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 || (descriptors[1].revents & POLLIN))
            return;
        if (!(descriptors[0].revents & POLLIN))
            continue;
        uint8_t chunk[512];
        const ssize_t n = read(terminal_.MasterDescriptor(), chunk, sizeof chunk);
        if (n <= 0)
            continue;
        if (framer_.IsEmpty())
            firstByte = Clock::now();
        framer_.Append(chunk, static_cast<size_t>(n));
        if (!AnswerFrames(firstByte))
            return;
    }
}
