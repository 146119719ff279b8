#include "OfflinePort.h"

#include "sim/RequestFramer.h"
#include "sim/SimulatedDevice.h"

#include <algorithm>

OfflinePort::OfflinePort(std::shared_ptr<SimulatedDevice> device) : device_(std::move(device)) {}

bool OfflinePort::Open(const QString&) {
    if (open_)
        return false;
    open_ = true;
    pending_.clear();
    return true;
}

bool OfflinePort::Write(const uint8_t* data, size_t length) {
    if (!open_)
        return false;
    RequestFramer framer;
    framer.Append(data, length);
    pending_.clear();
    // A frame the model cannot take stays unanswered, as a device on a line would leave it.
    while (const auto frame = framer.TakeFrame()) {
        const SimulatorAnswer answer = device_->Handle(*frame);
        pending_.insert(pending_.end(), answer.reply.begin(), answer.reply.end());
    }
    return true;
}

size_t OfflinePort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    // Handed over a byte at a time, so the link ends the read where the answer is complete,
    // as it does on a line.
    size_t received = 0;
    bool completed = false;
    while (received < maximum && received < pending_.size() && !completed) {
        buffer[received] = pending_[received];
        ++received;
        completed = complete && complete(buffer, received);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(received));
    return received;
}

bool OfflinePort::Close() {
    if (!open_)
        return false;
    open_ = false;
    pending_.clear();
    return true;
}
