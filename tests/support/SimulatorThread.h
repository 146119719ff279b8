#pragma once

#include "sim/SimulatedDevice.h"
#include "sim/SimulatorServer.h"

#include <QString>
#include <thread>

// The simulated device in this process: its server answers on a thread of its own while the
// test talks to PortPath() and looks into Device(). Stops when destroyed.
class SimulatorThread {
public:
    // pacing as SimulatorServer::SetPacing: 0 answers at once.
    // With network, the device is also served on 127.0.0.1 as RTU over TCP and as Modbus TCP.
    explicit SimulatorThread(uint8_t slaveAddress = 1, int pacing = 0, bool network = false);
    ~SimulatorThread();
    SimulatorThread(const SimulatorThread&) = delete;
    SimulatorThread& operator=(const SimulatorThread&) = delete;

    bool IsRunning() const { return thread_.joinable(); }
    QString Error() const { return error_; }
    QString PortPath() const { return server_.PortPath(); }
    SimulatedDevice& Device() { return device_; }
    SimulatorServer& Server() { return server_; }
    // "rtu+tcp://127.0.0.1:PORT" or "tcp://127.0.0.1:PORT"; empty without network.
    QString Url(SimulatorServer::TcpKind kind) const;

private:
    SimulatedDevice device_;
    SimulatorServer server_;
    QString error_;
    std::thread thread_;
};
