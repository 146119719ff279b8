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

// Keeps RTS up for the pause after the frame has left. A sleep (or a yield) could overshoot by
// a scheduler slice and hold the bus long after the device has begun to answer.
void BusyWait(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// What each port's line was last seen to do with a request: send it back or not. An adapter
// keeps its echo for as long as it is plugged in, and every operation opens the port anew, so
// this outlives the link objects.
std::map<QString, bool>& LearntEchoes() {
    static std::map<QString, bool> echoes;
    return echoes;
}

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
    lineMayCarryStale_ = false;
    port_->SetReadTimeouts(LinkTiming::ReadTimeouts(baudRate_, timeoutMs_));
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
    const auto learnt = LearntEchoes().find(portName_);
    if (learnt == LearntEchoes().end())
        return std::nullopt;
    return learnt->second;
}

void ModbusRTUPort::ForgetLineEchoes() {
    LearntEchoes().clear();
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
    if (ModbusFrame::IsWriteFunction(functionCode) && !LineEchoes())
        Probe();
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
        LearntEchoes()[portName_] = false;
    functionCode_ = writeCode;
    data_ = writeData;
    expectedLength_ = writeLength;
    lastError_ = LastErrorCode::NoError;
}

bool ModbusRTUPort::EchoExpected() const {
    return LineEchoes().value_or(false);
}

// An answer that comes after its request was given up must not be read as the answer to the
// next one: after a failure, whatever is still arriving is let pass before the next request.
void ModbusRTUPort::DropStaleBytes() {
    const LinkTiming::Row row = LinkTiming::ForBaudRate(baudRate_);
    SerialReadTimeouts quiet;
    quiet.interByteMs = std::max(row.interByteMs, 10);
    quiet.constantMs = quiet.interByteMs;
    port_->SetReadTimeouts(quiet);
    uint8_t stale[256];
    for (int round = 0; round < 16; ++round) {
        const size_t dropped = port_->Read(stale, sizeof stale, nullptr);
        LinkTrace::Report(LinkTrace::Direction::Received, stale, dropped);
        if (dropped == 0)
            break;
    }
    port_->SetReadTimeouts(LinkTiming::ReadTimeouts(baudRate_, timeoutMs_));
    port_->Purge();
}

ModbusRTUPort::AttemptResult ModbusRTUPort::Attempt() {
    port_->Purge();
    if (lineMayCarryStale_)
        DropStaleBytes();
    lineMayCarryStale_ = false;
    const bool write = ModbusFrame::IsWriteFunction(functionCode_);
    const uint16_t countOrValue = write ? (data_ ? data_[0] : 0) : count_;
    const auto frame =
        ModbusFrame::BuildRequest(slaveAddress_, functionCode_, startAddress_, countOrValue);
    request_.assign(frame.begin(), frame.end());
    Transmit();
    LinkTrace::Report(LinkTrace::Direction::Sent, request_.data(), request_.size());

    // Room for an echo and the answer. Each read below ends at its timeouts, when the answer is
    // whole, or when the echo has just ended: the answer's own timeout then counts from there,
    // since the device only starts to turn round once the request (and its echo) is over.
    response_.assign(expectedLength_ + EchoAllowance, 0);
    lastError_ = LastErrorCode::NoError;
    size_t received = 0;
    size_t traced = 0;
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
    LinkTrace::Report(LinkTrace::Direction::Received, response_.data() + traced, received - traced);
    Learn(reception, received);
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
    const size_t tail = received - reception.answerFrom;
    if (tail >= expectedLength_) {
        lastError_ = LastErrorCode::CrcMismatch;
        for (size_t at = reception.answerFrom; at + expectedLength_ <= received; ++at)
            if (ModbusCrc::FrameIsIntact(response_.data() + at, expectedLength_))
                lastError_ = LastErrorCode::AnswerToAnotherRequest;
    }
    port_->ClearError();
    lineMayCarryStale_ = true;
    return AttemptResult::Failed;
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
bool ModbusRTUPort::AnswersThisRequest(const uint8_t* answer) const {
    if (ModbusFrame::IsWriteFunction(functionCode_))
        return answer[1] == request_[1] && answer[2] == request_[2] && answer[3] == request_[3];
    const size_t dataBytes = expectedLength_ - 5;
    return answer[0] == (slaveAddress_ & 0xFF) && answer[1] == (functionCode_ & 0xFF) &&
           answer[2] == dataBytes;
}

// Auto learns from reads only: their echo cannot be taken for an answer. A copy of the request
// says the line echoes; silence, or bytes that do not begin as the request does, say it does
// not (an adapter that echoes sends the copy whatever the device does).
void ModbusRTUPort::Learn(const Reception& reception, size_t received) {
    if (echoMode_ != EchoMode::Auto || ModbusFrame::IsWriteFunction(functionCode_))
        return;
    if (reception.echoSeen) {
        LearntEchoes()[portName_] = true;
        return;
    }
    const size_t compared = std::min(received, request_.size());
    if (received == 0 || std::memcmp(response_.data(), request_.data(), compared) != 0)
        LearntEchoes()[portName_] = false;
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
