#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <modbus.h>
#include <set>
#include <thread>

// A libmodbus RTU slave serving its register tables on a pseudo-terminal until stopped: an
// independent peer for our link.
class LibmodbusSlave {
public:
    // 8N1 at the given rate, as our link is set to talk to it.
    LibmodbusSlave(const QString& path, int slaveAddress, int baudRate = 9600);
    ~LibmodbusSlave();
    LibmodbusSlave(const LibmodbusSlave&) = delete;
    LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

    [[nodiscard]] bool IsConnected() const { return connected_; }
    // Only while the slave is not running, or after Stop().
    modbus_mapping_t* Tables() { return mapping_; }
    // A write of one register (code 6) to this address is answered with an illegal data
    // address exception and leaves the table alone. Before Start().
    void RefuseWritesTo(uint16_t address) { refused_.insert(address); }

    void Start();
    void Stop();

private:
    void Serve();

    modbus_t* context_ = nullptr;
    modbus_mapping_t* mapping_ = nullptr;
    bool connected_ = false;
    std::set<uint16_t> refused_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
