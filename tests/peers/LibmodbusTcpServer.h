#pragma once

#include <atomic>
#include <cstdint>
#include <modbus.h>
#include <thread>

// A libmodbus Modbus TCP server on 127.0.0.1 (a port the system picks) serving its register
// tables until stopped, one connection at a time: an independent peer for our tcp:// port, in
// the tests and in the benchmark. Each table has `entries` places.
class LibmodbusTcpServer {
public:
    explicit LibmodbusTcpServer(int entries = 32);
    ~LibmodbusTcpServer();
    LibmodbusTcpServer(const LibmodbusTcpServer&) = delete;
    LibmodbusTcpServer& operator=(const LibmodbusTcpServer&) = delete;

    [[nodiscard]] bool IsListening() const { return port_ != 0; }
    [[nodiscard]] uint16_t Port() const { return port_; }
    // Only while the server is not running, or after Stop().
    modbus_mapping_t* Tables() { return mapping_; }
    // Requests to this unit get exception 11 (gateway target device failed to respond), as from
    // a gateway with no device at that address. Before Start().
    void AnswerAsGatewayWithoutUnit(int unit) { absentUnit_ = unit; }

    void Start();
    void Stop();

private:
    void Serve();
    void ServeConnection();

    modbus_t* context_ = nullptr;
    modbus_mapping_t* mapping_ = nullptr;
    int listener_ = -1;
    uint16_t port_ = 0;
    int absentUnit_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
