/*
 * Wraps another serial port: every call is passed straight on, but each Write opens a new exchange
 * holding the sent bytes, and the Reads that follow add their received bytes and timings to that
 * exchange. TakeExchanges hands the whole log to the caller and leaves it empty, so each check
 * sees only the traffic made since its last call.
 */
#include "RecordingSerialPort.h"

RecordingSerialPort::RecordingSerialPort(std::unique_ptr<SerialPort> port)
    : port_(std::move(port)) {}

// The swap moves the log out without copying it and leaves exchanges_ empty for the next exchange.
std::vector<RecordingSerialPort::Exchange> RecordingSerialPort::TakeExchanges() {
    std::vector<Exchange> taken;
    taken.swap(exchanges_);
    return taken;
}

bool RecordingSerialPort::Open(const QString& portName) {
    return port_->Open(portName);
}
bool RecordingSerialPort::IsOpen() const {
    return port_->IsOpen();
}
bool RecordingSerialPort::ReadSettings() {
    return port_->ReadSettings();
}
bool RecordingSerialPort::ApplySettings(const SerialLineSettings& settings) {
    return port_->ApplySettings(settings);
}
void RecordingSerialPort::SetReadTimeouts(const SerialReadTimeouts& timeouts) {
    port_->SetReadTimeouts(timeouts);
}
bool RecordingSerialPort::SetRts(bool raised) {
    return port_->SetRts(raised);
}
void RecordingSerialPort::Purge() {
    port_->Purge();
}

// The exchange is recorded before the write is passed on, so a failed write still appears; its
// read times equal the write time until a read arrives.
bool RecordingSerialPort::Write(const uint8_t* data, size_t length) {
    Exchange exchange;
    exchange.sent.assign(data, data + length);
    exchange.writeStarted = Clock::now();
    exchange.readStarted = exchange.readEnded = exchange.writeStarted;
    exchanges_.push_back(std::move(exchange));
    return port_->Write(data, length);
}

void RecordingSerialPort::Drain() {
    port_->Drain();
}

size_t RecordingSerialPort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    const Clock::time_point started = Clock::now();
    const size_t received = port_->Read(buffer, maximum, complete);
    // Reads made before any write are passed on but not recorded.
    if (!exchanges_.empty()) {
        Exchange& exchange = exchanges_.back();
        // Only the first read of an exchange sets readStarted, while readEnded moves on with every
        // read.
        if (exchange.reads.empty())
            exchange.readStarted = started;
        exchange.readEnded = Clock::now();
        // before is the number of bytes the exchange had already received: reads of 3 and then 5
        // bytes give before values of 0 and then 3.
        exchange.reads.push_back({started, exchange.readEnded, exchange.received.size()});
        exchange.received.insert(exchange.received.end(), buffer, buffer + received);
    }
    return received;
}

void RecordingSerialPort::ClearError() {
    port_->ClearError();
}
bool RecordingSerialPort::Close() {
    return port_->Close();
}
