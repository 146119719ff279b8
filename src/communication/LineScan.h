#pragma once

#include "CommunicationFailure.h"
#include "ScanPlan.h"
#include "SerialPort.h"

#include <QString>
#include <chrono>
#include <functional>
#include <vector>

// Looks for devices on a line whose rate, parity or slave address is not known: for each
// candidate setting and address it sends one read request and listens for a short while. A
// device is an intact answer (or exception answer) from the address asked, to the function
// asked. Nothing but that one read is ever sent. Every frame goes through the link trace.
namespace LineScan {

struct Probe {
    uint8_t functionCode = 3; // 3 or 4
    uint16_t registerAddress = 0;
};

struct Request {
    QString portName;
    ConnectionSettings stored; // what the settings say now: tried first
    // A turnaround the user asked for (--timeout, TIMEOUT); it counts where it is longer than
    // ScanPlan::DeviceTurnaround. 0 for none.
    int userTimeoutMs = 0;
    ScanPlan::Limits limits;
    Probe probe;
    bool all = false; // go on after the first device
};

struct Find {
    ScanSetting setting;
    int address = 0;
    int value = -1; // the register's value, -1 for an exception answer
};

enum class Outcome { Found, NothingFound, Cancelled, PortFailed };

struct [[nodiscard]] Result {
    Outcome outcome = Outcome::NothingFound;
    std::vector<Find> found;
    std::vector<ScanSetting> settingsTried; // in the order tried, each once
    // How many addresses of the last setting tried were asked (fewer than addressesPerSetting
    // when the scan stopped there).
    int addressesAtLastSetting = 0;
    int addressesPerSetting = 0;
    CommunicationFailure portFailure; // why the port failed
    QString reason;                   // portFailure in the active language
};

struct Progress {
    ScanSetting setting;
    int address = 0;
    int done = 0; // probes before this one
    int total = 0;
    std::chrono::milliseconds elapsed{0};
    // What the probes left will take, from their waits and the pace so far.
    std::chrono::milliseconds left{0};
};

struct Callbacks {
    // Before each probe.
    std::function<void(const Progress&)> progress;
    // Asked at least every 20 ms while the scan runs; false stops it.
    std::function<bool()> keepGoing;
};

// Opens the port, scans and closes it again on every outcome.
Result Run(const Request& request, SerialPort& port, const Callbacks& callbacks);

// The read request the scan sends for a probe at an address.
std::vector<uint8_t> ProbeFrame(const Probe& probe, int address);
// Whether the bytes hold the answer of that address to the probe; value (when given) gets
// the register's value, or -1 for an exception answer.
bool HoldsAnswer(const std::vector<uint8_t>& received, const Probe& probe, int address,
                 int* value = nullptr);

} // namespace LineScan
