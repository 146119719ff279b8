#include "Modbus.h"

#include "LineSettingTables.h"
#include "LinkTiming.h"
#include "LinkTrace.h"
#include "ModbusCrc.h"
#include "ModbusFrame.h"
#include "NetworkPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps RTS up for the pause after the frame has left. A sleep (or a yield) could overshoot by
// a scheduler slice and hold the bus long after the device has begun to answer.
void BusyWait(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

int Milliseconds(Clock::duration duration) {
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(duration).count());
}

// An attempt whose answer has not come yet.
struct PendingAttempt {
    std::vector<uint8_t> frame;
    size_t answerLength = 0;
    Clock::time_point sentAt{};
};

// What the link has learnt about one port. Every operation opens the port anew, while an
// adapter keeps its echo and a device its slowness for as long as they are plugged in, and a
// late answer can arrive after the operation that asked for it has ended: so this outlives the
// link objects.
struct LineMemory {
    // Whether the line sends every request back.
    std::optional<bool> echoes;
    // The longest a device on this line was shown to take to answer (ms).
    int turnaroundMs = 0;
    // Attempts whose answers have not come, oldest first. A device answers in the order it was
    // asked, so an answer belongs to the oldest attempt it fits: a read's answer names no
    // register, and this is what keeps one register's late answer from being taken for
    // another's. An attempt whose answer was lost is forgotten when a later answer shows it,
    // or once its answer could no longer come.
    std::deque<PendingAttempt> pending;
    // When the device was last heard answering: while it answers, the attempts queued behind
    // are not given up, however long a device taking one request at a time makes them wait.
    Clock::time_point lastAnswerAt{};
};

std::map<QString, LineMemory>& Lines() {
    static std::map<QString, LineMemory> lines;
    return lines;
}

bool FitsAttempt(const PendingAttempt& attempt, const uint8_t* frame, size_t length) {
    if (length == ModbusFrame::ExceptionLength)
        return (frame[1] & 0x80) != 0 && frame[0] == attempt.frame[0] &&
               frame[1] == (attempt.frame[1] | 0x80);
    return length == attempt.answerLength &&
           ModbusRTUPort::Answers(attempt.frame, attempt.answerLength, frame);
}

// Bytes kept while listening for a late answer; a chattering line beyond this is let pass.
constexpr size_t ListenCapacity = 1024;

} // namespace

ModbusRTUPort::ModbusRTUPort() : ModbusRTUPort(PortForName(QString())) {
    choosesPort_ = true;
}

ModbusRTUPort::ModbusRTUPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

ModbusRTUPort::~ModbusRTUPort() {
    // Nobody is left to hear that the close failed.
    if (port_ && port_->IsOpen())
        (void)Close();
}

ModbusRTUPort::OpenOutcome ModbusRTUPort::Open(const QString& portName, int baudIndex,
                                               int dataBitsIndex, int parityIndex, int stopBits,
                                               int32_t timeoutMs) {
    if (port_->IsOpen())
        return OpenOutcome::PortNotOpened;
    portName_ = portName;
    if (choosesPort_)
        port_ = PortForName(portName);
    if (!port_->Open(portName))
        return OpenOutcome::PortNotOpened;
    if (!port_->ReadSettings())
        return OpenOutcome::SettingsNotRead;
    const auto settings =
        LineSettingTables::SettingsForIndices(baudIndex, dataBitsIndex, parityIndex, stopBits);
    if (!settings)
        return OpenOutcome::SettingsRejected;
    baudRate_ = settings->baudRate;
    if (!port_->ApplySettings(*settings))
        return OpenOutcome::SettingsRejected;
    port_->SetRts(false);
    port_->Purge();
    timeoutMs_ = timeoutMs;
    portName_ = portName;
    ApplyAnswerWait();
    open_ = true;
    return OpenOutcome::Opened;
}

ModbusRTUPort::Outcome ModbusRTUPort::Close() {
    if (!port_->IsOpen())
        return Outcome::Failed;
    port_->SetRts(false);
    port_->Purge();
    open_ = false;
    return port_->Close() ? Outcome::Done : Outcome::Failed;
}

std::optional<bool> ModbusRTUPort::LineEchoes() const {
    switch (echoMode_) {
    case EchoMode::On:
        return true;
    case EchoMode::Off:
        return false;
    case EchoMode::Auto:
        break;
    }
    const auto line = Lines().find(portName_);
    if (line == Lines().end())
        return std::nullopt;
    return line->second.echoes;
}

void ModbusRTUPort::ForgetLearntLines() {
    Lines().clear();
}

int ModbusRTUPort::BaseWaitMs() const {
    return LinkTiming::ReadTimeouts(baudRate_, timeoutMs_).constantMs;
}

int ModbusRTUPort::AnswerWaitMs() const {
    const int learnt = std::min(LongestTurnaroundMs, (LearntTurnaroundMs() * 3 + 1) / 2);
    return std::max(BaseWaitMs(), learnt);
}

int ModbusRTUPort::LearntTurnaroundMs() const {
    const auto line = Lines().find(portName_);
    return line == Lines().end() ? 0 : line->second.turnaroundMs;
}

// The line is called quiet after a whole TIMEOUT without a byte: an answer still on its way
// after that is a device slower than the user said, and is dealt with by what was learnt.
int ModbusRTUPort::QuietMs() const {
    constexpr int shortestQuietMs = 10;
    return std::max(BaseWaitMs(), shortestQuietMs);
}

// After a spoilt answer: the pause that ends a frame, but never less than 10 ms, as a USB
// adapter hands bytes over in bursts.
int ModbusRTUPort::ShortQuietMs() const {
    return std::max(LinkTiming::ForBaudRate(baudRate_).interByteMs, 10);
}

bool ModbusRTUPort::HoldsIntactFrame(size_t from, size_t to) const {
    for (size_t at = from; at + expectedLength_ <= to; ++at)
        if (ModbusCrc::FrameIsIntact(response_.data() + at, expectedLength_))
            return true;
    return false;
}

void ModbusRTUPort::ApplyAnswerWait() {
    SerialReadTimeouts timeouts = LinkTiming::ReadTimeouts(baudRate_, timeoutMs_);
    timeouts.constantMs = AnswerWaitMs();
    port_->SetReadTimeouts(timeouts);
}

std::optional<ModbusRTUPort::LateAnswer> ModbusRTUPort::TakeLateAnswer() {
    auto late = lateAnswer_;
    lateAnswer_.reset();
    return late;
}

ModbusRTUPort::Outcome ModbusRTUPort::Request(uint16_t slaveAddress, uint16_t functionCode,
                                              uint16_t startAddress, uint16_t count,
                                              uint16_t* data) {
    if (!open_ || !ModbusFrame::IsSupportedFunction(functionCode)) {
        lastError_ = LastErrorCode::NoOrShortResponse;
        return Outcome::Failed;
    }
    slaveAddress_ = slaveAddress;
    functionCode_ = functionCode;
    startAddress_ = startAddress;
    count_ = count;
    data_ = data;
    expectedLength_ = ModbusFrame::ExpectedResponseLength(functionCode, count);
    // A write's answer is a copy of the request, and so is the echo: which one the first copy
    // is must be known before the write goes out.
    if (ModbusFrame::IsWriteFunction(functionCode) && !LineEchoes())
        Probe();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        switch (Attempt()) {
        case AttemptOutcome::Answered:
            return Outcome::Done;
        case AttemptOutcome::Refused:
            return Outcome::Failed; // the device has said no; asking again changes nothing
        case AttemptOutcome::Failed:
            break;
        }
        // A connection that is gone, or a server of the other kind, answers no further attempt.
        if (port_->Lost()) {
            lastError_ = LastErrorCode::ConnectionLost;
            return Outcome::Failed;
        }
        if (port_->KindHint() != PortKindHint::None) {
            kindHint_ = port_->KindHint();
            lastError_ = LastErrorCode::WrongPortKind;
            return Outcome::Failed;
        }
    }
    return Outcome::Failed;
}

// One read of the register the write is for: its echo (or the absence of one) tells what the
// line does. Whatever the answer, nothing of it is kept.
void ModbusRTUPort::Probe() {
    const uint16_t writeCode = functionCode_;
    uint16_t* writeData = data_;
    const size_t writeLength = expectedLength_;
    functionCode_ = writeCode == 5 ? 1 : 3;
    count_ = 1;
    data_ = nullptr;
    expectedLength_ = ModbusFrame::ExpectedResponseLength(functionCode_, 1);
    Attempt();
    // No copy of the request came back: an adapter that echoes would have sent one.
    if (!LineEchoes())
        Lines()[portName_].echoes = false;
    functionCode_ = writeCode;
    data_ = writeData;
    expectedLength_ = writeLength;
    lastError_ = LastErrorCode::NoError;
}

bool ModbusRTUPort::EchoExpected() const {
    return LineEchoes().value_or(false);
}

void ModbusRTUPort::ForgetPastAttempts() {
    LineMemory& line = Lines()[portName_];
    const auto now = port_->Now();
    const auto expiry = std::chrono::milliseconds(ExpiryMs());
    line.pending.erase(std::remove_if(line.pending.begin(), line.pending.end(),
                                      [&](const PendingAttempt& attempt) {
                                          return now - std::max(attempt.sentAt, line.lastAnswerAt) >
                                                 expiry;
                                      }),
                       line.pending.end());
}

int ModbusRTUPort::ExpiryMs() const {
    return std::max(LongestTurnaroundMs, AnswerWaitMs()) + QuietMs();
}

ModbusRTUPort::AttemptOutcome ModbusRTUPort::Attempt() {
    ForgetPastAttempts();
    port_->Purge();
    const bool write = ModbusFrame::IsWriteFunction(functionCode_);
    const uint16_t countOrValue = write ? (data_ ? data_[0] : 0) : count_;
    const auto frame =
        ModbusFrame::BuildRequest(slaveAddress_, functionCode_, startAddress_, countOrValue);
    request_.assign(frame.begin(), frame.end());
    Transmit();
    const auto sentAt = port_->Now();
    Lines()[portName_].pending.push_back({request_, expectedLength_, sentAt});
    LinkTrace::Report(LinkTrace::Direction::Sent, request_.data(), request_.size());

    response_.assign(expectedLength_ + EchoAllowance, 0);
    readTimes_.clear();
    lastError_ = LastErrorCode::NoError;
    echoWasSeen_ = false;
    size_t received = 0;
    size_t traced = 0;
    Reception reception = ReceiveAnswer(received, traced);
    // A whole answer's worth after the echo and after what other attempts were answered, none
    // of it intact: the device did answer, and only the rest of its spoilt answer is let pass.
    const size_t unclaimed = std::max(reception.answerFrom, reception.claimedTo);
    const bool spoilt = reception.state == Reception::Incomplete &&
                        received - unclaimed >= expectedLength_ &&
                        !HoldsIntactFrame(unclaimed, received);
    if (reception.state == Reception::Incomplete)
        reception = ListenForLateAnswer(received, traced, spoilt ? ShortQuietMs() : QuietMs());
    if (reception.state == Reception::Incomplete && reception.candidateAt)
        reception = SettleCandidate(reception, received, traced, sentAt);
    LinkTrace::Report(LinkTrace::Direction::Received, response_.data() + traced, received - traced);
    Learn(reception, received);
    Settle(reception, spoilt);
    if (reception.state != Reception::Incomplete && EchoContradicted(reception)) {
        lastError_ = LastErrorCode::EchoContradictsSetting;
        echoWasSeen_ = reception.echoSeen;
        return AttemptOutcome::Refused; // the next attempt would meet the same line
    }
    if (reception.state == Reception::Answer) {
        StoreAnswer(response_.data() + reception.answerAt);
        return AttemptOutcome::Answered;
    }
    if (reception.state == Reception::Exception) {
        lastError_ = LastErrorCode::ExceptionAnswer;
        exceptionCode_ = response_[reception.answerAt + 2];
        return AttemptOutcome::Refused;
    }
    lastError_ = LastErrorCode::NoOrShortResponse;
    if (!reception.claims.empty())
        lastError_ = LastErrorCode::AnswerToAnotherRequest;
    else if (received - reception.answerFrom >= expectedLength_)
        lastError_ = HoldsIntactFrame(reception.answerFrom, received)
                         ? LastErrorCode::AnswerToAnotherRequest
                         : LastErrorCode::CrcMismatch;
    port_->ClearError();
    return AttemptOutcome::Failed;
}

// Room for an echo and the answer, and for the late answers to other attempts that may come
// first. Each read ends at its timeouts, when the answer is whole, or when the echo has just
// ended: the answer's own timeout then counts from there, since the device only starts to
// turn round once the request (and its echo) is over.
ModbusRTUPort::Reception ModbusRTUPort::ReceiveAnswer(size_t& received, size_t& traced) {
    Reception reception;
    while (received < ListenCapacity) {
        if (received == response_.size())
            response_.resize(received + expectedLength_ + EchoAllowance);
        const size_t before = received;
        const size_t count =
            port_->Read(response_.data() + before, response_.size() - before,
                        [this, before](const uint8_t*, size_t n) {
                            const Reception seen = Examine(response_.data(), before + n);
                            return seen.state != Reception::Incomplete ||
                                   (seen.echoSeen && seen.answerFrom == before + n) ||
                                   seen.claimedTo == before + n;
                        });
        received += count;
        NoteReadTime(received);
        reception = Examine(response_.data(), received);
        if (reception.echoSeen && traced <= reception.echoAt)
            traced = TraceEcho(reception);
        if (reception.state != Reception::Incomplete || count == 0)
            break;
        // A whole answer's worth that is no one's answer: spoilt, no use waiting.
        if (received - std::max(reception.answerFrom, reception.claimedTo) >= expectedLength_)
            break;
    }
    return reception;
}

// After an attempt without an answer the line is listened to until it has been quiet for a
// whole wait, so that nothing sent in answer to this attempt can arrive during the next
// request's. This request's answer arriving meanwhile is taken: it is late, not wrong.
ModbusRTUPort::Reception ModbusRTUPort::ListenForLateAnswer(size_t& received, size_t& traced,
                                                            int quietMs) {
    return Listen(received, traced, quietMs, port_->Now() + std::chrono::milliseconds(ExpiryMs()));
}

// Reads on until this request's answer is found, the line has been quiet for quietMs, or
// giveUpAt (a chattering line cannot hold the link for ever).
ModbusRTUPort::Reception ModbusRTUPort::Listen(size_t& received, size_t& traced, int quietMs,
                                               Clock::time_point giveUpAt) {
    SerialReadTimeouts listen = LinkTiming::ReadTimeouts(baudRate_, timeoutMs_);
    listen.perByteMs = 0;
    listen.constantMs = quietMs;
    port_->SetReadTimeouts(listen);
    Reception reception = Examine(response_.data(), received);
    while (received < ListenCapacity && reception.state == Reception::Incomplete) {
        response_.resize(std::max(response_.size(), received + expectedLength_ + EchoAllowance));
        const size_t before = received;
        const size_t count = port_->Read(response_.data() + before, response_.size() - before,
                                         [this, before](const uint8_t*, size_t n) {
                                             return Examine(response_.data(), before + n).state !=
                                                    Reception::Incomplete;
                                         });
        received += count;
        NoteReadTime(received);
        reception = Examine(response_.data(), received);
        if (reception.echoSeen && traced <= reception.echoAt)
            traced = TraceEcho(reception);
        if (count == 0 || port_->Now() >= giveUpAt)
            break;
    }
    ApplyAnswerWait();
    return reception;
}

// An answer that fits this request was given to an older attempt of another request, as the
// order of answers says, and nothing came for this one. Either the device is slow and that
// really was the older attempt's answer (then more answers follow, about as far apart as that
// one took), or the older attempt was lost on the way and the answer is this one's. Waiting
// for that long tells which.
ModbusRTUPort::Reception ModbusRTUPort::SettleCandidate(const Reception& reception,
                                                        size_t& received, size_t& traced,
                                                        Clock::time_point sentAt) {
    const auto& pending = Lines()[portName_].pending;
    const Clock::time_point olderSent = pending[reception.candidateAttempt].sentAt;
    const Clock::time_point heardAt = TimeOf(reception.candidateEnd);
    const auto longest = std::chrono::milliseconds(LongestTurnaroundMs);
    const auto took = std::min<Clock::duration>(heardAt - olderSent, longest);
    // A device that answers in turn sends its next answer about as long after the last one; one
    // that answers each request on its own time, about as long after this attempt.
    const auto giveUpAt =
        std::max(sentAt, heardAt) + took + took / 2 + std::chrono::milliseconds(QuietMs());
    Reception settled = reception;
    while (port_->Now() < giveUpAt && settled.state == Reception::Incomplete) {
        const size_t before = received;
        settled = Listen(received, traced,
                         std::max(QuietMs(), Milliseconds(giveUpAt - port_->Now())), giveUpAt);
        if (received == before)
            break;
    }
    // Anything more, answered or not: the device is slow and answers in turn, so the answer
    // was the older attempt's after all, and this one's own may still come.
    if (settled.state != Reception::Incomplete || received != reception.claimedTo ||
        settled.claims.size() != reception.claims.size() ||
        settled.claims.back().attempt != settled.candidateAttempt)
        return settled;
    // Quiet all the way: the older attempt's answer was lost, and this one was this request's.
    settled.state =
        response_[*settled.candidateAt + 1] & 0x80 ? Reception::Exception : Reception::Answer;
    settled.answerAt = *settled.candidateAt;
    settled.lostAttempt = settled.candidateAttempt;
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i].frame == request_) {
            settled.answerAttempt = i;
            break;
        }
    settled.claims.erase(std::remove_if(settled.claims.begin(), settled.claims.end(),
                                        [&](const Reception::Claim& claim) {
                                            return claim.attempt == settled.candidateAttempt;
                                        }),
                         settled.claims.end());
    return settled;
}

// What the reception tells of the attempts waiting for answers: those answered (here or
// by the late answers that came first) are done, and the time each took is learnt; an
// attempt found lost is forgotten; a spoilt answer was this attempt's own.
void ModbusRTUPort::Settle(const Reception& reception, bool spoilt) {
    LineMemory& line = Lines()[portName_];
    auto& pending = line.pending;
    std::vector<size_t> done;
    for (const Reception::Claim& claim : reception.claims) {
        line.lastAnswerAt = std::max(line.lastAnswerAt, TimeOf(claim.end));
        done.push_back(claim.attempt);
        LearnTurnaround(pending[claim.attempt].frame[0],
                        Milliseconds(TimeOf(claim.end) - pending[claim.attempt].sentAt));
    }
    if (reception.state != Reception::Incomplete) {
        line.lastAnswerAt = std::max(line.lastAnswerAt, TimeOf(reception.answerAt));
        done.push_back(reception.answerAttempt);
        const size_t length = reception.state == Reception::Exception
                                  ? size_t(ModbusFrame::ExceptionLength)
                                  : expectedLength_;
        LearnTurnaround(slaveAddress_, Milliseconds(TimeOf(reception.answerAt + length) -
                                                    pending[reception.answerAttempt].sentAt));
    }
    if (reception.lostAttempt)
        done.push_back(*reception.lostAttempt);
    if (spoilt && reception.state == Reception::Incomplete)
        done.push_back(pending.size() - 1);
    std::sort(done.begin(), done.end());
    done.erase(std::unique(done.begin(), done.end()), done.end());
    for (auto index = done.rbegin(); index != done.rend(); ++index)
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(*index));
}

void ModbusRTUPort::NoteReadTime(size_t received) {
    if (readTimes_.empty() || readTimes_.back().first != received)
        readTimes_.emplace_back(received, port_->Now());
}

// When the byte before end had arrived, as far as the reads tell.
Clock::time_point ModbusRTUPort::TimeOf(size_t end) const {
    for (const auto& [count, at] : readTimes_)
        if (count >= end)
            return at;
    return readTimes_.empty() ? port_->Now() : readTimes_.back().second;
}

// A line set to echo that did not, or set not to echo that did: its answers cannot be trusted
// to be read right (on a line wrongly set Off, a write's echo would pass for the answer). Only
// a read shows it: its echo cannot be mistaken for its answer.
bool ModbusRTUPort::EchoContradicted(const Reception& reception) const {
    if (ModbusFrame::IsWriteFunction(functionCode_))
        return false;
    if (echoMode_ == EchoMode::On)
        return !reception.echoSeen;
    if (echoMode_ == EchoMode::Off)
        return reception.echoSeen;
    return false;
}

void ModbusRTUPort::LearnTurnaround(int slave, int turnaroundMs) {
    LineMemory& line = Lines()[portName_];
    const int capped = std::min(turnaroundMs, LongestTurnaroundMs);
    if (capped <= line.turnaroundMs)
        return;
    line.turnaroundMs = capped;
    if (turnaroundMs > BaseWaitMs())
        lateAnswer_ = LateAnswer{slave, turnaroundMs, timeoutMs_};
    ApplyAnswerWait();
}

// The echo is an exact copy of the request. For a read it cannot be mistaken for the answer;
// for a write it can (the answer is the request again), so there a copy is taken as the echo
// only on a line known to echo, and the answer is the copy after it. After the echo, every
// intact frame goes to the oldest attempt waiting for an answer that it fits, since a device
// answers in the order it was asked: this request's answer is the first frame that goes to
// one of its own attempts.
ModbusRTUPort::Reception ModbusRTUPort::Examine(const uint8_t* received, size_t count) const {
    Reception reception;
    const bool write = ModbusFrame::IsWriteFunction(functionCode_);
    const size_t length = request_.size();
    if (!write || EchoExpected()) {
        for (size_t at = 0; at + length <= count; ++at)
            if (std::memcmp(received + at, request_.data(), length) == 0) {
                reception.echoSeen = true;
                reception.echoAt = at;
                reception.answerFrom = at + length;
                break;
            }
    }
    reception.claimedTo = reception.answerFrom;
    const auto line = Lines().find(portName_);
    if (line == Lines().end())
        return reception;
    const std::deque<PendingAttempt>& pending = line->second.pending;
    std::vector<bool> claimed(pending.size(), false);
    std::vector<size_t> lengths{expectedLength_, size_t(ModbusFrame::ExceptionLength)};
    for (const PendingAttempt& attempt : pending)
        if (std::find(lengths.begin(), lengths.end(), attempt.answerLength) == lengths.end())
            lengths.push_back(attempt.answerLength);
    size_t at = reception.answerFrom;
    while (at < count) {
        std::optional<size_t> owner;
        size_t frameLength = 0;
        for (const size_t candidate : lengths) {
            if (at + candidate > count || !ModbusCrc::FrameIsIntact(received + at, candidate))
                continue;
            for (size_t i = 0; i < pending.size() && !owner; ++i)
                if (!claimed[i] && FitsAttempt(pending[i], received + at, candidate))
                    owner = i;
            if (owner) {
                frameLength = candidate;
                break;
            }
        }
        if (!owner) {
            ++at;
            continue;
        }
        claimed[*owner] = true;
        if (pending[*owner].frame == request_) {
            reception.state =
                frameLength == ModbusFrame::ExceptionLength && (received[at + 1] & 0x80)
                    ? Reception::Exception
                    : Reception::Answer;
            reception.answerAt = at;
            reception.answerAttempt = *owner;
            return reception;
        }
        reception.claims.push_back({*owner, at + frameLength});
        const bool fitsThisRequest = frameLength == expectedLength_
                                         ? AnswersThisRequest(received + at)
                                         : IsThisRequestsException(received + at, frameLength);
        if (fitsThisRequest && !reception.candidateAt) {
            reception.candidateAt = at;
            reception.candidateEnd = at + frameLength;
            reception.candidateAttempt = *owner;
        }
        at += frameLength;
        reception.claimedTo = at;
    }
    return reception;
}

bool ModbusRTUPort::IsThisRequestsException(const uint8_t* bytes, size_t available) const {
    return available >= ModbusFrame::ExceptionLength && bytes[0] == (slaveAddress_ & 0xFF) &&
           bytes[1] == ((functionCode_ & 0xFF) | 0x80) &&
           ModbusCrc::FrameIsIntact(bytes, ModbusFrame::ExceptionLength);
}

// Nothing in a read answer names the register it comes from, but its slave address, function
// code and byte count must be those of the request. A write answer names its register: one
// naming another register (the late answer to an earlier write) must not make this write count
// as done. The written value is not compared (a device may answer with the value it took), nor
// is the slave address of a write answer.
bool ModbusRTUPort::Answers(const std::vector<uint8_t>& request, size_t answerLength,
                            const uint8_t* answer) {
    if (ModbusFrame::IsWriteFunction(request[1]))
        return answer[1] == request[1] && answer[2] == request[2] && answer[3] == request[3];
    const size_t dataBytes = answerLength - 5;
    return answer[0] == request[0] && answer[1] == request[1] && answer[2] == dataBytes;
}

bool ModbusRTUPort::AnswersThisRequest(const uint8_t* answer) const {
    return Answers(request_, expectedLength_, answer);
}

// Auto learns from reads only: their echo cannot be taken for an answer. A copy of the request
// says the line echoes; silence, or bytes that do not begin as the request does, say it does
// not (an adapter that echoes sends the copy whatever the device does).
void ModbusRTUPort::Learn(const Reception& reception, size_t received) {
    if (echoMode_ != EchoMode::Auto || ModbusFrame::IsWriteFunction(functionCode_))
        return;
    if (reception.echoSeen) {
        Lines()[portName_].echoes = true;
        return;
    }
    const size_t compared = std::min(received, request_.size());
    if (received == 0 || std::memcmp(response_.data(), request_.data(), compared) != 0)
        Lines()[portName_].echoes = false;
}

// The echo is traced as soon as it is whole, with whatever came before it; returns where the
// bytes not yet traced begin.
size_t ModbusRTUPort::TraceEcho(const Reception& reception) const {
    const uint8_t* bytes = response_.data();
    LinkTrace::Report(LinkTrace::Direction::Received, bytes, reception.echoAt);
    LinkTrace::Report(LinkTrace::Direction::Echo, bytes + reception.echoAt, request_.size());
    return reception.answerFrom;
}

void ModbusRTUPort::Transmit() {
    const bool hasRts = port_->SetRts(true);
    const bool written = port_->Write(request_.data(), request_.size());
    // The write returns once the bytes are queued; RTS must stay up until they have left.
    if (written)
        port_->Drain();
    // The pause only holds RTS. Without an RTS line (a pseudo-terminal, an adapter that turns
    // the bus round by itself) there is nothing to hold, and spinning would only take the
    // processor from whatever has to deliver the frame.
    if (hasRts)
        BusyWait(LinkTiming::ForBaudRate(baudRate_).transmitPauseMs);
    port_->SetRts(false);
}

void ModbusRTUPort::StoreAnswer(const uint8_t* answer) {
    if (ModbusFrame::IsWriteFunction(functionCode_) || !data_)
        return;
    if (ModbusFrame::IsBitReadFunction(functionCode_)) {
        const size_t bytes = ModbusFrame::BitReadByteCount(count_);
        for (size_t i = 0; i < bytes; ++i)
            data_[i] = answer[3 + i];
        return;
    }
    for (size_t i = 0; i < count_; ++i)
        data_[i] = static_cast<uint16_t>((answer[3 + 2 * i] << 8) | answer[4 + 2 * i]);
}
