#include "Modbus.h"

#include "LineSettingTables.h"
#include "LinkTiming.h"
#include "LinkTrace.h"
#include "ModbusCrc.h"
#include "ModbusFrame.h"
#include "PosixSerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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

// A request whose attempts got no answer: its answer may still be on its way.
struct UnansweredRequest {
    std::vector<uint8_t> frame;
    size_t answerLength = 0;
    Clock::time_point firstSent{};
    Clock::time_point lastSent{};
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
    // Requests given up on whose answers may still arrive. Once an answer of theirs was seen,
    // the line is held until they are all due and then forgotten; a request never heard from
    // stays suspect until its answer could no longer come.
    std::vector<UnansweredRequest> unanswered;
    bool unansweredHeardFrom = false;
    // No request goes out before this: answers seen late tell how long the others may take.
    Clock::time_point holdUntil{};
    // The line was found quiet for a whole wait after the last unanswered request.
    bool quietAfterUnanswered = false;
};

std::map<QString, LineMemory>& Lines() {
    static std::map<QString, LineMemory> lines;
    return lines;
}

// Bytes kept while listening for a late answer; a chattering line beyond this is let pass.
constexpr size_t ListenCapacity = 1024;

} // namespace

ModbusRTUPort::ModbusRTUPort() : ModbusRTUPort(std::make_unique<PosixSerialPort>()) {}

ModbusRTUPort::ModbusRTUPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

ModbusRTUPort::~ModbusRTUPort() {
    // Nobody is left to hear that the close failed.
    if (port_ && port_->IsOpen())
        (void)Close();
}

ModbusRTUPort::OpenResult ModbusRTUPort::Open(const QString& portName, int baudIndex,
                                              int dataBitsIndex, int parityIndex, int stopBits,
                                              int32_t timeoutMs) {
    if (port_->IsOpen())
        return OpenResult::PortNotOpened;
    if (!port_->Open(portName))
        return OpenResult::PortNotOpened;
    if (!port_->ReadSettings())
        return OpenResult::SettingsNotRead;
    const auto settings =
        LineSettingTables::SettingsForIndices(baudIndex, dataBitsIndex, parityIndex, stopBits);
    if (!settings)
        return OpenResult::SettingsRejected;
    baudRate_ = settings->baudRate;
    if (!port_->ApplySettings(*settings))
        return OpenResult::SettingsRejected;
    port_->SetRts(false);
    port_->Purge();
    timeoutMs_ = timeoutMs;
    portName_ = portName;
    ApplyAnswerWait();
    open_ = true;
    return OpenResult::Opened;
}

ModbusRTUPort::Result ModbusRTUPort::Close() {
    if (!port_->IsOpen())
        return Result::Failed;
    port_->SetRts(false);
    port_->Purge();
    open_ = false;
    return port_->Close() ? Result::Done : Result::Failed;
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

ModbusRTUPort::Result ModbusRTUPort::Request(uint16_t slaveAddress, uint16_t functionCode,
                                             uint16_t startAddress, uint16_t count,
                                             uint16_t* data) {
    if (!open_ || !ModbusFrame::IsSupportedFunction(functionCode)) {
        lastError_ = LastErrorCode::NoOrShortResponse;
        return Result::Failed;
    }
    slaveAddress_ = slaveAddress;
    functionCode_ = functionCode;
    startAddress_ = startAddress;
    count_ = count;
    data_ = data;
    expectedLength_ = ModbusFrame::ExpectedResponseLength(functionCode, count);
    // A write's answer is a copy of the request, and so is the echo: which one the first copy
    // is must be known before the write goes out.
    firstUnansweredAttempt_ = Clock::time_point::max();
    if (ModbusFrame::IsWriteFunction(functionCode) && !LineEchoes()) {
        Probe();
        firstUnansweredAttempt_ = Clock::time_point::max();
    }
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        switch (Attempt()) {
        case AttemptResult::Answered:
            return Result::Done;
        case AttemptResult::Refused:
            return Result::Failed; // the device has said no; asking again changes nothing
        case AttemptResult::Failed:
            break;
        }
    }
    return Result::Failed;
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

// A read answer names no register: an answer to an earlier request that arrives while a later
// one waits would be taken for the later one's. So before a request goes out, the answers to
// requests given up on must have arrived or be past: the line is listened to until the last of
// them is due (by what was learnt of the device) and then quiet for a whole wait. Whatever
// arrives meanwhile is let pass; an intact answer of theirs among it shows how slow the device
// is.
void ModbusRTUPort::AwaitQuietLine() {
    LineMemory& line = Lines()[portName_];
    ForgetExpiredRequests();
    if (line.unanswered.empty())
        return;
    auto due = [&] {
        Clock::time_point last = line.unanswered.front().lastSent;
        for (const UnansweredRequest& request : line.unanswered)
            last = std::max(last, request.lastSent);
        return std::max(last + std::chrono::milliseconds(AnswerWaitMs()), line.holdUntil);
    };
    if (line.quietAfterUnanswered && port_->Now() >= due())
        return;
    const auto giveUpAt = port_->Now() + std::chrono::milliseconds(ExpiryMs() + QuietMs());
    SerialReadTimeouts listen = LinkTiming::ReadTimeouts(baudRate_, timeoutMs_);
    listen.perByteMs = 0;
    std::vector<uint8_t> stale(ListenCapacity);
    size_t kept = 0;
    for (;;) {
        listen.constantMs = std::max(QuietMs(), Milliseconds(due() - port_->Now()));
        port_->SetReadTimeouts(listen);
        const size_t count = port_->Read(stale.data() + kept, stale.size() - kept, nullptr);
        LinkTrace::Report(LinkTrace::Direction::Received, stale.data() + kept, count);
        kept += count;
        for (size_t at = 0; kept > 0 && at + 5 <= kept; ++at)
            if (HeardLateAnswer(stale.data() + at, kept - at))
                kept = 0;
        if (kept == stale.size())
            kept = 0;
        if (count == 0 || port_->Now() >= giveUpAt)
            break;
    }
    if (line.unansweredHeardFrom)
        line.unanswered.clear();
    line.quietAfterUnanswered = true;
    ApplyAnswerWait();
}

int ModbusRTUPort::ExpiryMs() const {
    return std::max(LongestTurnaroundMs, AnswerWaitMs());
}

void ModbusRTUPort::ForgetExpiredRequests() {
    LineMemory& line = Lines()[portName_];
    const auto now = port_->Now();
    const auto expiry = std::chrono::milliseconds(ExpiryMs());
    line.unanswered.erase(std::remove_if(line.unanswered.begin(), line.unanswered.end(),
                                         [&](const UnansweredRequest& request) {
                                             return now - request.lastSent > expiry;
                                         }),
                          line.unanswered.end());
}

// An intact answer at bytes to one of the requests given up on, arriving now: the device is at
// least as slow as the time since that request was last sent, and the others may take as long
// as the time since it was first sent. True when it was one.
bool ModbusRTUPort::HeardLateAnswer(const uint8_t* bytes, size_t available) {
    LineMemory& line = Lines()[portName_];
    const auto now = port_->Now();
    for (const UnansweredRequest& request : line.unanswered) {
        if (available < request.answerLength ||
            !ModbusCrc::FrameIsIntact(bytes, request.answerLength) ||
            !Answers(request.frame, request.answerLength, bytes))
            continue;
        LearnTurnaround(Milliseconds(now - request.lastSent));
        HoldLineFor(Milliseconds(now - request.firstSent));
        line.unansweredHeardFrom = true;
        return true;
    }
    return false;
}

// The answers still to come may take up to 1.5 times turnaroundMs (at most the longest a device
// is believed to take) after their requests.
void ModbusRTUPort::HoldLineFor(int turnaroundMs) {
    LineMemory& line = Lines()[portName_];
    const int holdMs = std::min(LongestTurnaroundMs, (turnaroundMs * 3 + 1) / 2);
    for (const UnansweredRequest& request : line.unanswered)
        line.holdUntil =
            std::max(line.holdUntil, request.lastSent + std::chrono::milliseconds(holdMs));
}

ModbusRTUPort::AttemptResult ModbusRTUPort::Attempt() {
    AwaitQuietLine();
    port_->Purge();
    const bool write = ModbusFrame::IsWriteFunction(functionCode_);
    const uint16_t countOrValue = write ? (data_ ? data_[0] : 0) : count_;
    const auto frame =
        ModbusFrame::BuildRequest(slaveAddress_, functionCode_, startAddress_, countOrValue);
    request_.assign(frame.begin(), frame.end());
    Transmit();
    const auto sentAt = port_->Now();
    LinkTrace::Report(LinkTrace::Direction::Sent, request_.data(), request_.size());

    response_.assign(expectedLength_ + EchoAllowance, 0);
    lastError_ = LastErrorCode::NoError;
    echoWasSeen_ = false;
    size_t received = 0;
    size_t traced = 0;
    Reception reception = ReceiveAnswer(received, traced);
    // A whole answer's worth after the echo, none of it intact: the device did answer, and
    // only the rest of its spoilt answer is let pass.
    const bool spoilt = reception.state == Reception::Incomplete &&
                        received - reception.answerFrom >= expectedLength_ &&
                        !HoldsIntactFrame(reception.answerFrom, received);
    if (reception.state == Reception::Incomplete)
        reception = ListenForLateAnswer(received, traced, spoilt ? ShortQuietMs() : QuietMs());
    LinkTrace::Report(LinkTrace::Direction::Received, response_.data() + traced, received - traced);
    Learn(reception, received);
    if (reception.state != Reception::Incomplete && EchoContradicted(reception)) {
        lastError_ = LastErrorCode::EchoContradictsSetting;
        echoWasSeen_ = reception.echoSeen;
        return AttemptResult::Refused; // the next attempt would meet the same line
    }
    if (reception.state != Reception::Incomplete &&
        !TakeAnswerAt(sentAt, reception.answerAt, reception.state == Reception::Exception)) {
        lastError_ = LastErrorCode::AnswerToAnotherRequest;
        return AttemptResult::Failed;
    }
    if (reception.state == Reception::Answer) {
        StoreAnswer(response_.data() + reception.answerAt);
        return AttemptResult::Answered;
    }
    if (reception.state == Reception::Exception) {
        lastError_ = LastErrorCode::ExceptionAnswer;
        exceptionCode_ = response_[reception.answerAt + 2];
        return AttemptResult::Refused;
    }
    lastError_ = LastErrorCode::NoOrShortResponse;
    if (received - reception.answerFrom >= expectedLength_)
        lastError_ = HoldsIntactFrame(reception.answerFrom, received)
                         ? LastErrorCode::AnswerToAnotherRequest
                         : LastErrorCode::CrcMismatch;
    port_->ClearError();
    // A spoilt answer was this attempt's; after anything else its answer may still come.
    if (!spoilt) {
        NoteUnanswered(sentAt, listenEndedQuiet_);
        firstUnansweredAttempt_ = std::min(firstUnansweredAttempt_, sentAt);
    }
    return AttemptResult::Failed;
}

// Room for an echo and the answer. Each read ends at its timeouts, when the answer is whole,
// or when the echo has just ended: the answer's own timeout then counts from there, since the
// device only starts to turn round once the request (and its echo) is over.
ModbusRTUPort::Reception ModbusRTUPort::ReceiveAnswer(size_t& received, size_t& traced) {
    Reception reception;
    while (received < response_.size()) {
        const size_t before = received;
        const size_t count =
            port_->Read(response_.data() + before, response_.size() - before,
                        [this, before](const uint8_t*, size_t n) {
                            const Reception seen = Examine(response_.data(), before + n);
                            return seen.state != Reception::Incomplete ||
                                   (seen.echoSeen && seen.answerFrom == before + n);
                        });
        received += count;
        reception = Examine(response_.data(), received);
        if (reception.echoSeen && traced <= reception.echoAt)
            traced = TraceEcho(reception);
        if (reception.state != Reception::Incomplete || count == 0)
            break;
        // A whole answer's worth after the echo that is not an answer: spoilt, no use waiting.
        if (received - reception.answerFrom >= expectedLength_)
            break;
    }
    return reception;
}

// After an attempt without an answer the line is listened to until it has been quiet for a
// whole wait, so that nothing sent in answer to this attempt can arrive during the next
// request's. This request's answer arriving meanwhile is taken: it is late, not wrong.
ModbusRTUPort::Reception ModbusRTUPort::ListenForLateAnswer(size_t& received, size_t& traced,
                                                            int quietMs) {
    SerialReadTimeouts listen = LinkTiming::ReadTimeouts(baudRate_, timeoutMs_);
    listen.perByteMs = 0;
    listen.constantMs = quietMs;
    port_->SetReadTimeouts(listen);
    const auto giveUpAt =
        port_->Now() +
        std::chrono::milliseconds(std::max(LongestTurnaroundMs, BaseWaitMs()) + QuietMs());
    Reception reception = Examine(response_.data(), received);
    listenEndedQuiet_ = false;
    while (received < ListenCapacity) {
        response_.resize(std::max(response_.size(), received + expectedLength_ + EchoAllowance));
        const size_t before = received;
        const size_t count = port_->Read(response_.data() + before, response_.size() - before,
                                         [this, before](const uint8_t*, size_t n) {
                                             return Examine(response_.data(), before + n).state !=
                                                    Reception::Incomplete;
                                         });
        received += count;
        reception = Examine(response_.data(), received);
        if (reception.echoSeen && traced <= reception.echoAt)
            traced = TraceEcho(reception);
        listenEndedQuiet_ = count == 0;
        if (reception.state != Reception::Incomplete || count == 0 || port_->Now() >= giveUpAt)
            break;
    }
    ApplyAnswerWait();
    return reception;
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

// Whether the answer found at answerAt may be taken as this request's. It may not while a
// request of another frame that this answer would fit is still waiting for its own: the answer
// could be that one's. What the timing shows is learnt either way: the device takes at least as
// long as the answer took after the latest request it can belong to, and the next request waits
// for the answers still to come as long as it took after the earliest.
bool ModbusRTUPort::TakeAnswerAt(Clock::time_point sentAt, size_t answerAt, bool exception) {
    LineMemory& line = Lines()[portName_];
    ForgetExpiredRequests();
    const auto now = port_->Now();
    if (line.unanswered.empty()) {
        LearnTurnaround(Milliseconds(now - sentAt));
        return true;
    }
    const uint8_t* answer = response_.data() + answerAt;
    auto fits = [&](const UnansweredRequest& request) {
        if (exception)
            return request.frame[0] == answer[0] && (request.frame[1] | 0x80) == answer[1];
        return request.answerLength == expectedLength_ &&
               Answers(request.frame, request.answerLength, answer);
    };
    const auto same = std::find_if(
        line.unanswered.begin(), line.unanswered.end(),
        [this](const UnansweredRequest& request) { return request.frame == request_; });
    const bool another = std::any_of(line.unanswered.begin(), line.unanswered.end(),
                                     [&](const UnansweredRequest& request) {
                                         return request.frame != request_ && fits(request);
                                     });
    line.unansweredHeardFrom = true;
    if (another) {
        LearnTurnaround(Milliseconds(now - sentAt));
        Clock::time_point earliest = sentAt;
        for (const UnansweredRequest& request : line.unanswered)
            if (fits(request))
                earliest = std::min(earliest, request.firstSent);
        NoteUnanswered(sentAt, false);
        HoldLineFor(Milliseconds(now - earliest));
        return false;
    }
    // Only an earlier attempt of this very request can have been answered instead: the value
    // is the same, and this call's attempts lie close together, so the time since the first of
    // them is taken as the device's. This attempt's own answer may still follow.
    const Clock::time_point first = std::min(sentAt, firstUnansweredAttempt_);
    if (same != line.unanswered.end())
        line.unanswered.erase(same);
    LearnTurnaround(Milliseconds(now - first));
    NoteUnanswered(sentAt, false);
    return true;
}

void ModbusRTUPort::NoteUnanswered(Clock::time_point sentAt, bool lineQuietSince) {
    LineMemory& line = Lines()[portName_];
    if (line.unanswered.empty())
        line.unansweredHeardFrom = false;
    line.quietAfterUnanswered = lineQuietSince;
    for (UnansweredRequest& request : line.unanswered)
        if (request.frame == request_) {
            request.lastSent = sentAt;
            return;
        }
    line.unanswered.push_back({request_, expectedLength_, sentAt, sentAt});
}

void ModbusRTUPort::LearnTurnaround(int turnaroundMs) {
    LineMemory& line = Lines()[portName_];
    const int capped = std::min(turnaroundMs, LongestTurnaroundMs);
    if (capped <= line.turnaroundMs)
        return;
    line.turnaroundMs = capped;
    if (turnaroundMs > BaseWaitMs())
        lateAnswer_ = LateAnswer{slaveAddress_, turnaroundMs, timeoutMs_};
    ApplyAnswerWait();
}

// The echo is an exact copy of the request. For a read it cannot be mistaken for the answer;
// for a write it can (the answer is the request again), so there a copy is taken as the echo
// only on a line known to echo, and the answer is the copy after it.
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
    for (size_t at = reception.answerFrom; at < count; ++at) {
        if (IsThisRequestsException(received + at, count - at)) {
            reception.state = Reception::Exception;
            reception.answerAt = at;
            return reception;
        }
        if (count - at >= expectedLength_ &&
            ModbusCrc::FrameIsIntact(received + at, expectedLength_) &&
            AnswersThisRequest(received + at)) {
            reception.state = Reception::Answer;
            reception.answerAt = at;
            return reception;
        }
    }
    return reception;
}

bool ModbusRTUPort::IsThisRequestsException(const uint8_t* bytes, size_t available) const {
    constexpr size_t exceptionLength = 5;
    return available >= exceptionLength && bytes[0] == (slaveAddress_ & 0xFF) &&
           bytes[1] == ((functionCode_ & 0xFF) | 0x80) &&
           ModbusCrc::FrameIsIntact(bytes, exceptionLength);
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
