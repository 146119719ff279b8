#include "NetworkPort.h"

#include "ModbusCrc.h"
#include "PosixSerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int connectTimeoutMs = 3000;

constexpr size_t MbapHeaderLength = 7; // transaction, protocol, length, unit
constexpr size_t LongestPdu = 253;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Waits for the events on the socket until the deadline: >0 ready, 0 timed out, <0 failed.
int WaitFor(int socket, short events, Clock::time_point deadline, short* revents = nullptr) {
    for (;;) {
        struct pollfd descriptor {};
        descriptor.fd = socket;
        descriptor.events = events;
        const int result = poll(&descriptor, 1, MillisecondsLeft(deadline));
        if (result < 0 && errno == EINTR)
            continue;
        if (revents)
            *revents = descriptor.revents;
        return result;
    }
}

SerialOpenFailure::Kind KindOfConnectError(int error) {
    switch (error) {
    case ECONNREFUSED:
    case ECONNRESET:
        return SerialOpenFailure::Kind::ConnectionRefused;
    case ETIMEDOUT:
        return SerialOpenFailure::Kind::ConnectTimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
    case EADDRNOTAVAIL:
        return SerialOpenFailure::Kind::Unreachable;
    default:
        return SerialOpenFailure::Kind::Other;
    }
}

// Connects to one address within the deadline; the socket, or -1 with *kind set.
int ConnectTo(const struct addrinfo& candidate, Clock::time_point deadline,
              SerialOpenFailure::Kind* kind) {
    const int socket =
        ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                 candidate.ai_protocol);
    if (socket < 0) {
        *kind = SerialOpenFailure::Kind::Other;
        return -1;
    }
    int error = 0;
    if (::connect(socket, candidate.ai_addr, candidate.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            const int ready = WaitFor(socket, POLLOUT, deadline);
            socklen_t length = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        ::close(socket);
        *kind = KindOfConnectError(error);
        return -1;
    }
    // A request is a handful of bytes: sent at once, not held back for more.
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

// Whether bytes begin with a Modbus TCP header (protocol 0, a length the rest fits) and are
// not an intact RTU frame themselves.
bool LooksLikeModbusTcp(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < MbapHeaderLength + 2 || bytes[2] != 0 || bytes[3] != 0)
        return false;
    const size_t length = (size_t(bytes[4]) << 8) | bytes[5];
    if (length < 3 || length > LongestPdu + 1 || bytes.size() != 6 + length)
        return false;
    return !ModbusCrc::FrameIsIntact(bytes.data(), bytes.size());
}

// Whether bytes begin with an intact RTU frame (at least address, code and CRC).
bool BeginsWithRtuFrame(const std::vector<uint8_t>& bytes) {
    for (size_t length = 4; length <= bytes.size() && length <= 256; ++length)
        if (ModbusCrc::FrameIsIntact(bytes.data(), length))
            return true;
    return false;
}

} // namespace

NetworkPort::~NetworkPort() {
    if (IsOpen())
        Close();
}

void NetworkPort::SetConnectTimeoutMs(int milliseconds) {
    connectTimeoutMs = milliseconds;
}

int NetworkPort::ConnectTimeoutMs() {
    return connectTimeoutMs;
}

bool NetworkPort::Fail(SerialOpenFailure::Kind kind) {
    failure_.kind = kind;
    return false;
}

bool NetworkPort::Open(const QString& portName) {
    failure_ = {};
    if (IsOpen())
        return Fail(SerialOpenFailure::Kind::Other);
    const auto address = NetworkAddress::Parse(portName);
    if (!address)
        return Fail(SerialOpenFailure::Kind::BadAddress);
    address_ = *address;
    struct addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    struct addrinfo* found = nullptr;
    const QByteArray host = address_.host.toLatin1();
    const QByteArray service = QByteArray::number(address_.port);
    const int resolved = getaddrinfo(host.constData(), service.constData(), &hints, &found);
    if (resolved != 0)
        return Fail(resolved == EAI_NONAME || resolved == EAI_FAIL || resolved == EAI_AGAIN ||
                            resolved == EAI_NODATA
                        ? SerialOpenFailure::Kind::HostNotFound
                        : SerialOpenFailure::Kind::Other);
    const auto deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs);
    SerialOpenFailure::Kind kind = SerialOpenFailure::Kind::Other;
    // The addresses in the resolver's order; a refusal on one is no reason to skip the rest.
    for (const struct addrinfo* candidate = found; candidate && socket_ < 0;
         candidate = candidate->ai_next) {
        const auto connecting = Clock::now();
        socket_ = ConnectTo(*candidate, deadline, &kind);
        if (socket_ >= 0)
            roundTripMs_ = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - connecting).count());
    }
    freeaddrinfo(found);
    if (socket_ < 0)
        return Fail(kind);
    lost_ = false;
    hint_ = PortKindHint::None;
    raw_.clear();
    decoded_.clear();
    seen_.clear();
    awaiting_ = false;
    return true;
}

bool NetworkPort::Receive(Clock::time_point deadline) {
    if (lost_ || !IsOpen())
        return false;
    for (;;) {
        short revents = 0;
        const int ready = WaitFor(socket_, POLLIN, deadline, &revents);
        if (ready <= 0)
            return false;
        uint8_t chunk[512];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (count <= 0) {
            lost_ = true; // closed or reset by the other end
            return false;
        }
        raw_.insert(raw_.end(), chunk, chunk + count);
        return true;
    }
}

void NetworkPort::DecodeModbusTcp() {
    while (raw_.size() >= MbapHeaderLength) {
        const size_t length = (size_t(raw_[4]) << 8) | raw_[5];
        if (raw_[2] != 0 || raw_[3] != 0 || length < 2 || length > LongestPdu + 1) {
            // No Modbus TCP stream: nothing in it can be trusted to be cut right.
            if (BeginsWithRtuFrame(raw_))
                hint_ = PortKindHint::LooksLikeRtu;
            raw_.clear();
            return;
        }
        if (raw_.size() < 6 + length)
            return;
        const uint16_t transaction = static_cast<uint16_t>((raw_[0] << 8) | raw_[1]);
        if (awaiting_ && transaction == transaction_) {
            // The transaction identifier says whose answer this is; the unit identifier some
            // gateways fill in their own way.
            std::vector<uint8_t> frame;
            frame.push_back(unit_);
            frame.insert(frame.end(), raw_.begin() + MbapHeaderLength, raw_.begin() + 6 + length);
            frame.resize(frame.size() + 2);
            ModbusCrc::Append(frame.data(), frame.size());
            decoded_.insert(decoded_.end(), frame.begin(), frame.end());
            awaiting_ = false;
        }
        raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(6 + length));
    }
}

void NetworkPort::CheckForModbusTcp() {
    if (LooksLikeModbusTcp(seen_))
        hint_ = PortKindHint::LooksLikeModbusTcp;
}

void NetworkPort::Purge() {
    if (!IsOpen())
        return;
    hint_ = PortKindHint::None;
    seen_.clear();
    decoded_.clear();
    // Whatever has arrived is taken in now: on tcp the stream's framing must be kept (answers
    // to earlier transactions are dropped by their identifier), on rtu+tcp it is let go, as a
    // serial port's input buffer is.
    while (Receive(Clock::now())) {
    }
    if (address_.kind == NetworkAddress::Kind::ModbusTcp)
        DecodeModbusTcp();
    else
        raw_.clear();
    decoded_.clear();
    hint_ = PortKindHint::None;
}

bool NetworkPort::Write(const uint8_t* data, size_t length) {
    if (!IsOpen() || lost_)
        return false;
    std::vector<uint8_t> bytes(data, data + length);
    if (address_.kind == NetworkAddress::Kind::ModbusTcp) {
        // An RTU frame in: address, PDU, CRC.
        if (length < 4 || length - 3 > LongestPdu || !ModbusCrc::FrameIsIntact(data, length))
            return false;
        ++transaction_;
        unit_ = data[0];
        const size_t following = length - 2; // unit and PDU
        bytes.assign(6 + following, 0);
        bytes[0] = static_cast<uint8_t>(transaction_ >> 8);
        bytes[1] = static_cast<uint8_t>(transaction_);
        bytes[4] = static_cast<uint8_t>(following >> 8);
        bytes[5] = static_cast<uint8_t>(following);
        std::copy(data, data + length - 2, bytes.begin() + 6); // unit, then the PDU
        awaiting_ = true;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs);
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(socket_, POLLOUT, deadline) <= 0)
                return false;
            continue;
        }
        if (count <= 0) {
            if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)
                lost_ = true;
            return false;
        }
        sent += static_cast<size_t>(count);
    }
    return true;
}

size_t NetworkPort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    if (!IsOpen() || maximum == 0)
        return 0;
    // No inter-byte timeout here: a pause between two segments ends no frame; the expected
    // length (complete) and the total time do.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(timeouts_.perByteMs) *
                                                     static_cast<int64_t>(maximum) +
                                                 timeouts_.constantMs + roundTripMs_);
    const bool modbusTcp = address_.kind == NetworkAddress::Kind::ModbusTcp;
    size_t received = 0;
    while (received < maximum) {
        size_t taken = 0;
        if (modbusTcp) {
            while (!decoded_.empty() && received + taken < maximum) {
                buffer[received + taken] = decoded_.front();
                decoded_.pop_front();
                ++taken;
            }
        } else {
            taken = std::min(raw_.size(), maximum - received);
            std::copy(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(taken),
                      buffer + received);
            seen_.insert(seen_.end(), raw_.begin(),
                         raw_.begin() + static_cast<std::ptrdiff_t>(taken));
            raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(taken));
            CheckForModbusTcp();
        }
        if (taken > 0) {
            received += taken;
            if (complete && complete(buffer, received))
                break;
            continue;
        }
        // Part of a frame is here and the rest is awaited: what came is acknowledged at once.
        // A server that holds its next small segment until the last one is acknowledged
        // (Nagle) would otherwise wait out our delayed acknowledgement (up to 40 ms) for every
        // piece of an answer it sends piecemeal. The flag does not stay set, and a whole
        // answer in one segment needs no such call.
        if (received > 0 || !raw_.empty()) {
            const int on = 1;
            setsockopt(socket_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        }
        if (!Receive(deadline))
            break;
        if (modbusTcp)
            DecodeModbusTcp();
    }
    return received;
}

bool NetworkPort::Close() {
    if (!IsOpen())
        return false;
    const int result = ::close(socket_);
    socket_ = -1;
    raw_.clear();
    decoded_.clear();
    awaiting_ = false;
    return result == 0;
}

std::unique_ptr<SerialPort> PortForName(const QString& portName) {
    if (NetworkAddress::IsNetworkName(portName))
        return std::make_unique<NetworkPort>();
    return std::make_unique<PosixSerialPort>();
}
