#include "Modbus.h"

#include "LineSettingTables.h"
#include "LinkTiming.h"
#include "ModbusCrc.h"
#include "ModbusFrame.h"
#include "PosixSerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Keeps RTS up for the pause after the frame has left. A sleep (or a yield) could overshoot by
// a scheduler slice and hold the bus long after the device has begun to answer.
void BusyWait(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

} // namespace

ModbusRTUPort::ModbusRTUPort() : ModbusRTUPort(std::make_unique<PosixSerialPort>()) {}

ModbusRTUPort::ModbusRTUPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

ModbusRTUPort::~ModbusRTUPort() {
    if (port_ && port_->IsOpen())
        Close();
}

int ModbusRTUPort::Open(const QString& portName, int baudIndex, int dataBitsIndex, int parityIndex,
                        int stopBits, int32_t timeoutMs) {
    if (port_->IsOpen())
        return PortNotOpened;
    if (!port_->Open(portName))
        return PortNotOpened;
    if (!port_->ReadSettings())
        return SettingsNotRead;
    const auto settings =
        LineSettingTables::SettingsForIndices(baudIndex, dataBitsIndex, parityIndex, stopBits);
    if (!settings)
        return SettingsRejected;
    baudRate_ = settings->baudRate;
    if (!port_->ApplySettings(*settings))
        return SettingsRejected;
    port_->SetRts(false);
    port_->Purge();
    timeoutMs_ = timeoutMs;
    port_->SetReadTimeouts(LinkTiming::ReadTimeouts(baudRate_, timeoutMs_));
    open_ = true;
    return Opened;
}

int ModbusRTUPort::Close() {
    if (!port_->IsOpen())
        return 1;
    port_->SetRts(false);
    port_->Purge();
    open_ = false;
    return port_->Close() ? 0 : 1;
}

int ModbusRTUPort::Request(uint16_t slaveAddress, uint16_t functionCode, uint16_t startAddress,
                           uint16_t count, uint16_t* data) {
    if (!open_ || !ModbusFrame::IsSupportedFunction(functionCode)) {
        lastError_ = NoOrShortResponse;
        return 1;
    }
    slaveAddress_ = slaveAddress;
    functionCode_ = functionCode;
    startAddress_ = startAddress;
    count_ = count;
    data_ = data;
    expectedLength_ = ModbusFrame::ExpectedResponseLength(functionCode, count);
    for (int attempt = 0; attempt < Attempts; ++attempt)
        if (Attempt())
            return 0;
    return 1;
}

bool ModbusRTUPort::Attempt() {
    port_->Purge();
    const bool write = ModbusFrame::IsWriteFunction(functionCode_);
    const uint16_t countOrValue = write ? (data_ ? data_[0] : 0) : count_;
    const auto frame =
        ModbusFrame::BuildRequest(slaveAddress_, functionCode_, startAddress_, countOrValue);
    request_.assign(frame.begin(), frame.end());
    Transmit();

    response_.assign(expectedLength_ + EchoAllowance, 0);
    lastError_ = NoError;
    const size_t received =
        port_->Read(response_.data(), response_.size(),
                    [this](const uint8_t* bytes, size_t n) { return AnswerIsComplete(bytes, n); });
    if (received < expectedLength_) {
        lastError_ = NoOrShortResponse;
        port_->ClearError();
        return false;
    }
    // Whatever came before the answer (an echo of the request on a two-wire adapter) is dropped.
    const uint8_t* answer = response_.data() + (received - expectedLength_);
    if (!ModbusCrc::FrameIsIntact(answer, expectedLength_)) {
        lastError_ = CrcMismatch;
        port_->ClearError();
        return false;
    }
    if (!AnswersThisRequest(answer)) {
        lastError_ = AnswerToAnotherWrite;
        port_->ClearError();
        return false;
    }
    StoreAnswer(answer);
    return true;
}

// A device slower than the timeout still answers the attempts the link has given up on, and
// those answers arrive while a later request waits. Nothing in a read answer tells whose it is,
// but a write answer names its register: one naming another register must not make a write
// that the device has not carried out count as done. The value is not compared (a device may
// answer with the value it actually took).
bool ModbusRTUPort::AnswersThisRequest(const uint8_t* answer) const {
    if (!ModbusFrame::IsWriteFunction(functionCode_))
        return true;
    return answer[2] == request_[2] && answer[3] == request_[3];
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

// The read may stop before the inter-byte timeout once what arrived ends with an intact answer
// and cannot be the start of an echo: then nothing more belongs to this exchange. Where an echo
// is possible (the answer of a write is the request itself) the read waits as long as before,
// so an echo followed by the answer is still taken whole.
bool ModbusRTUPort::AnswerIsComplete(const uint8_t* received, size_t count) const {
    if (count < expectedLength_)
        return false;
    const uint8_t* answer = received + (count - expectedLength_);
    if (!ModbusCrc::FrameIsIntact(answer, expectedLength_) || !AnswersThisRequest(answer))
        return false;
    const bool mayBeEcho =
        count <= request_.size() && std::memcmp(received, request_.data(), count) == 0;
    return !mayBeEcho;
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
