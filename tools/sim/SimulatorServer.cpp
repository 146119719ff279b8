/*
 * Runs the simulated device on a pseudo-terminal, and optionally on loopback TCP listeners, from
 * one poll loop in Serve(). Bytes from the terminal or from an RTU-over-TCP client go into a
 * RequestFramer. Each whole frame goes to the FrameHandler, and AnswerFrames sends its echo and
 * reply, paced through WireTime and WaitUntil when pacing is on. Modbus TCP clients skip the
 * framer: AnswerModbusTcp turns each MBAP request into an RTU frame with a CRC and wraps the reply
 * back into a header. Stop() writes a byte to a pipe whose read end is in every poll and ppoll, so
 * a pending answer or the loop itself ends; Open() and ListenTcp() come before Serve().
 */
#include "SimulatorServer.h"

#include "communication/ModbusCrc.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Converts a remaining wait for ppoll; zero or negative durations give a zero timespec, so a
// moment already passed polls once without sleeping. For example 1.5 s gives tv_sec 1 and tv_nsec
// 500000000.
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
    // Non-blocking so that Stop(), which may run in a signal handler, cannot block on a full pipe;
    // if pipe2 fails, both ends stay -1 and Open() reports it.
    if (pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = descriptors[0];
        wakeWrite_ = descriptors[1];
    }
}

SimulatorServer::~SimulatorServer() {
    for (TcpChannel& channel : tcp_) {
        if (channel.client >= 0)
            close(channel.client);
        if (channel.listener >= 0)
            close(channel.listener);
    }
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
}

// Without the wake-up pipe neither Serve() nor WaitUntil() could ever be stopped, so Open refuses
// to continue.
bool SimulatorServer::Open(QString* error) {
    if (wakeRead_ < 0) {
        if (error)
            *error = QStringLiteral("no wake-up pipe");
        return false;
    }
    return terminal_.Create(error);
}

bool SimulatorServer::ListenTcp(TcpKind kind, uint16_t port, QString* error) {
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    };
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return fail(QStringLiteral("no socket"));
    const int on = 1;
    // Lets a restarted simulator bind the same port at once, while connections from an earlier run
    // still linger.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // The loopback address only: the simulator is for this machine's programs.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0) {
        // The message is built before close(), so it still reports the errno left by bind() or
        // listen().
        const bool failed = fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        close(listener);
        return failed;
    }
    // With port 0 the system picks the port; getsockname reads it back so that TcpPort() and the
    // printed address show the real number.
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    TcpChannel channel;
    channel.kind = kind;
    channel.listener = listener;
    channel.port = ntohs(address.sin_port);
    tcp_.push_back(std::move(channel));
    return true;
}

// Gives the first channel of that kind; 0 when ListenTcp() was not called for it or failed.
uint16_t SimulatorServer::TcpPort(TcpKind kind) const {
    for (const TcpChannel& channel : tcp_)
        if (channel.kind == kind)
            return channel.port;
    return 0;
}

void SimulatorServer::SetLineExpectation(const LineExpectation& expectation) {
    const std::lock_guard<std::mutex> lock(expectationMutex_);
    expectation_ = expectation;
}

void SimulatorServer::Stop() {
    const char byte = 1;
    // Nothing here reads the byte back, so the pipe stays readable and every later poll and ppoll
    // on wakeRead_ also sees the stop. write() may be called from a signal handler; its result is
    // ignored.
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
}

// Transmission time of bytes on the line: a fixed rate counts 10 bits per character, while
// PaceAtLineRate takes rate and character size from the master's terminal settings. At 9600 bit/s
// an 8-byte request is 80 bits, 80 * 1e9 / 9600 ns, about 8.33 ms. Zero when pacing is off, the
// count is zero or the line reports rate 0.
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
        // A readable wake pipe returns false at once; a timeout, or any failure other than EINTR,
        // returns true. After a signal the remaining time is recomputed from the clock.
        const int result = ppoll(&wake, 1, &timeout, nullptr);
        if (result > 0)
            return false;
        if (result == 0 || errno != EINTR)
            return true;
    }
}

// Retries after EINTR and after partial writes. MSG_NOSIGNAL keeps a vanished socket peer from
// raising SIGPIPE.
void SimulatorServer::Send(int descriptor, const std::vector<uint8_t>& bytes, bool socket) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            socket ? send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                   : write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody reads the line: the bytes are lost, as on a wire
        done += static_cast<size_t>(n);
    }
}

// firstByte is a copy; after each frame it is reset to the current time, so later frames of the
// same batch are timed from when the previous answer left.
bool SimulatorServer::AnswerFrames(RequestFramer& framer, Clock::time_point firstByte,
                                   int descriptor, bool terminal) {
    const bool socket = !terminal;
    while (auto frame = framer.TakeFrame()) {
        LineExpectation expectation;
        {
            const std::lock_guard<std::mutex> lock(expectationMutex_);
            expectation = expectation_;
        }
        SimulatorAnswer answer;
        // Only the terminal checks line settings; TCP channels always reach the device. A terminal
        // master with other settings gets noise when garbage is set, and otherwise an empty
        // answer, which sends nothing.
        if (!terminal || expectation.Matches(terminal_.MasterDescriptor()))
            answer = device_.Handle(*frame);
        else if (expectation.garbage)
            answer.reply = LineExpectation::Noise(*frame);
        const auto requestEnd = firstByte + WireTime(frame->size());
        // WireTime(1) is zero only when pacing is off or the line rate reads 0. With a reply delay
        // the paced branch runs even then, with zero wire times: the echo goes at once, the reply
        // after delayMs.
        if (WireTime(1) == Clock::duration::zero() && answer.delayMs == 0) {
            // Unpaced: echo and answer leave together, as they would follow each other
            // without a gap on a wire.
            std::vector<uint8_t> bytes = answer.echo;
            bytes.insert(bytes.end(), answer.reply.begin(), answer.reply.end());
            Send(descriptor, bytes, socket);
            firstByte = Clock::now();
            continue;
        }
        // The echo leaves when the request would have finished arriving, for example firstByte
        // plus 8.33 ms for 8 bytes at 9600 bit/s.
        if (!answer.echo.empty()) {
            // A stop during the wait abandons this frame and the rest of the batch; false makes
            // the caller return.
            if (!WaitUntil(requestEnd))
                return false;
            Send(descriptor, answer.echo, socket);
        }
        if (!answer.reply.empty()) {
            // The reply is due when its last byte would arrive on a wire: request time, then
            // delay, then its own transmission time.
            const auto replyEnd = requestEnd + std::chrono::milliseconds(answer.delayMs) +
                                  WireTime(answer.reply.size());
            if (!WaitUntil(replyEnd))
                return false;
            Send(descriptor, answer.reply, socket);
        }
        firstByte = Clock::now();
    }
    return true;
}

// A Modbus TCP request is an RTU frame without its CRC behind a header; the answer goes back
// the same way, under the request's transaction identifier. A gateway sends no echo.
bool SimulatorServer::AnswerModbusTcp(TcpChannel& channel) {
    // Transaction id (2 bytes), protocol id (2), length (2) and unit id; the length counts the
    // unit id and everything after it.
    constexpr size_t header = 7;
    std::vector<uint8_t>& bytes = channel.received;
    while (bytes.size() >= header) {
        const size_t length = (size_t(bytes[4]) << 8) | bytes[5];
        // Protocol id must be 0, and the length must hold at least unit id and function code;
        // above 254 it could not fit a 256-byte RTU frame with its CRC.
        if (bytes[2] != 0 || bytes[3] != 0 || length < 2 || length > 254) {
            // No Modbus TCP: a gateway drops such a client.
            close(channel.client);
            channel.client = -1;
            bytes.clear();
            // A dropped client is no reason to stop serving, hence true.
            return true;
        }
        // Waits for the rest of the request; the bytes stay in received for the next call.
        if (bytes.size() < 6 + length)
            return true;
        // Unit id plus PDU, with two bytes added for the CRC, makes the RTU frame the device
        // expects: a length of 6 gives an 8-byte frame.
        std::vector<uint8_t> frame(bytes.begin() + 6, bytes.begin() + 6 + length);
        frame.resize(frame.size() + 2);
        ModbusCrc::Append(frame.data(), frame.size());
        const uint8_t transaction[2] = {bytes[0], bytes[1]};
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(6 + length));
        const SimulatorAnswer answer = device_.Handle(frame);
        // A reply shorter than address, function and CRC counts as silence; the loop goes on with
        // the next buffered request.
        if (answer.reply.size() < 4)
            continue;
        // Timed from now, counting both request and reply bytes, because the request has already
        // been read whole.
        const auto replyAt = Clock::now() + std::chrono::milliseconds(answer.delayMs) +
                             WireTime(frame.size() + answer.reply.size());
        if (!WaitUntil(replyAt))
            return false;
        // The CRC is dropped and the MBAP length is the rest; reply[2] and reply[3] stay 0 from
        // the vector's zeroing, as the protocol id.
        const size_t following = answer.reply.size() - 2;
        std::vector<uint8_t> reply(6 + following);
        reply[0] = transaction[0];
        reply[1] = transaction[1];
        reply[4] = static_cast<uint8_t>(following >> 8);
        reply[5] = static_cast<uint8_t>(following);
        std::copy(answer.reply.begin(), answer.reply.end() - 2, reply.begin() + 6);
        Send(channel.client, reply, true);
    }
    return true;
}

void SimulatorServer::Accept(TcpChannel& channel) {
    const int client = accept4(channel.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // The second client is accepted and closed at once rather than left queued, so it learns
    // straight away that the channel is taken.
    if (channel.client >= 0) {
        close(client); // one connection at a time, as many gateways
        return;
    }
    const int on = 1;
    // Each small answer goes out at once instead of being held back by Nagle's algorithm.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    channel.client = client;
    // Leftover bytes of the previous client must not join the new client's first request.
    channel.framer.Clear();
    channel.received.clear();
}

bool SimulatorServer::ServeClient(TcpChannel& channel) {
    uint8_t chunk[512];
    const ssize_t n = recv(channel.client, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR)
        return true;
    // End of stream or an error closes the client; the listener stays open for the next one.
    if (n <= 0) {
        close(channel.client);
        channel.client = -1;
        return true;
    }
    if (channel.kind == TcpKind::ModbusTcp) {
        channel.received.insert(channel.received.end(), chunk, chunk + n);
        return AnswerModbusTcp(channel);
    }
    // The time is taken only when a new frame starts, so a frame split over several reads is timed
    // from its first byte.
    if (channel.framer.IsEmpty())
        channel.firstByte = Clock::now();
    channel.framer.Append(chunk, static_cast<size_t>(n));
    return AnswerFrames(channel.framer, channel.firstByte, channel.client, false);
}

void SimulatorServer::Serve() {
    // Pacing needs wake-ups to the tens of microseconds, not the default 50 us slack.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    Clock::time_point firstByte = Clock::now();
    for (;;) {
        // The list is rebuilt each pass because clients come and go: index 0 is the terminal, 1
        // the wake pipe, then listener and client for each channel in tcp_ order, which the
        // indexing below relies on.
        std::vector<struct pollfd> descriptors = {{terminal_.MasterDescriptor(), POLLIN, 0},
                                                  {wakeRead_, POLLIN, 0}};
        for (const TcpChannel& channel : tcp_) {
            descriptors.push_back({channel.listener, POLLIN, 0});
            descriptors.push_back({channel.client, POLLIN, 0}); // ignored while negative
        }
        const int result = poll(descriptors.data(), descriptors.size(), -1);
        if (result < 0 && errno == EINTR)
            continue;
        // A readable wake pipe, or a poll failure other than EINTR, ends Serve().
        if (result < 0 || (descriptors[1].revents & POLLIN))
            return;
        for (size_t i = 0; i < tcp_.size(); ++i) {
            const struct pollfd& listener = descriptors[2 + 2 * i];
            const struct pollfd& client = descriptors[3 + 2 * i];
            // POLLHUP and POLLERR also go to ServeClient, so that its recv sees the end and closes
            // the client.
            if (client.fd >= 0 && (client.revents & (POLLIN | POLLHUP | POLLERR)) &&
                !ServeClient(tcp_[i]))
                return;
            // Accepting after serving means a client accepted now is first polled on the next
            // pass, when the list holds its descriptor.
            if (listener.revents & POLLIN)
                Accept(tcp_[i]);
        }
        if (!(descriptors[0].revents & POLLIN))
            continue;
        uint8_t chunk[512];
        const ssize_t n = read(terminal_.MasterDescriptor(), chunk, sizeof chunk);
        // A failed or empty read of the terminal is ignored and the loop polls again.
        if (n <= 0)
            continue;
        if (framer_.IsEmpty())
            firstByte = Clock::now();
        framer_.Append(chunk, static_cast<size_t>(n));
        if (!AnswerFrames(framer_, firstByte, terminal_.MasterDescriptor(), true))
            return;
    }
}
