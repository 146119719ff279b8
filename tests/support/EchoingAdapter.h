#pragma once

#include "PtyPair.h"

#include <QString>
#include <atomic>
#include <thread>

// A two-wire RS-485 adapter between two pseudo-terminals, for a peer that needs a path to open
// on the device's side. Every byte the master sends comes straight back to it (the adapter
// hears its own transmission) and goes on to the device's line; the device's answer reaches
// the master only a turnaround after the request has ended, as from a device that waits
// before it drives the bus. The line settings are each peer's own: the relay only moves bytes.
class EchoingAdapter {
public:
    explicit EchoingAdapter(int turnaroundMs);
    ~EchoingAdapter();
    EchoingAdapter(const EchoingAdapter&) = delete;
    EchoingAdapter& operator=(const EchoingAdapter&) = delete;

    [[nodiscard]] bool IsValid() const { return thread_.joinable(); }
    [[nodiscard]] QString MasterEnd() const { return masterLine_.SlavePath(); }
    [[nodiscard]] QString DeviceEnd() const { return deviceLine_.SlavePath(); }
    // While set, what the master sends is still echoed but never reaches the device.
    void SetDropRequests(bool drop) { drop_ = drop; }
    void Stop();

private:
    void Relay();

    PtyPair masterLine_;
    PtyPair deviceLine_;
    const int turnaroundMs_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> drop_{false};
    std::thread thread_;
};
