#pragma once

#include "FrameHandler.h"
#include "SimulatorFaults.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

// The Modbus RTU slave behind brevlo-sim: one register map (codes 3, 4 and 70 read it, 6 and
// 71 write it; the bit codes 1, 2 and 5 see register a as bit a, set when non-zero), the
// password in register 345 (codes 70 and 71 are also answered at slave address 1, where the
// master sends them), and the fault switches. Thread-safe: a test inspects it while the
// server answers on another thread.
class SimulatedDevice : public FrameHandler {
public:
    static constexpr uint16_t PasswordAddress = 345;

    explicit SimulatedDevice(uint8_t slaveAddress = 1);

    uint8_t SlaveAddress() const;
    void SetSlaveAddress(uint8_t address);

    uint16_t Register(uint16_t address) const;
    void SetRegister(uint16_t address, uint16_t value);
    std::map<uint16_t, uint16_t> Registers() const;

    // Writing the password (code 71) to this register unlocks the change of the password (code
    // 71 to register 345). Without an unlock register the password can be changed at any time.
    void SetUnlockAddress(std::optional<uint16_t> address);
    bool IsUnlocked() const;

    // The addresses the device has; others are answered with exception 2. Without a set every
    // address exists (and reads 0 until written).
    void SetAddresses(std::optional<std::set<uint16_t>> addresses);

    void SetFaults(const SimulatorFaults& faults);
    SimulatorFaults Faults() const;

    // A register that moves by itself: its value is source(time since the device started)
    // whenever it is read. The master cannot write it.
    using RegisterSource = std::function<uint16_t(std::chrono::steady_clock::duration age)>;
    void SetMovingRegister(uint16_t address, RegisterSource source);
    // Every moving register keeps the value it was set to, as a saved file holds it still.
    void StopMovingRegisters();

    // A write of 1 to 247 to this register makes the value the device's slave address; the
    // answer to that write still comes from the old address.
    void SetAddressRegister(std::optional<uint16_t> address);

    // One intact request frame, as cut from the line.
    SimulatorAnswer Handle(const std::vector<uint8_t>& frame) override;

    // Every intact frame received, also those for other slaves, in order.
    std::vector<std::vector<uint8_t>> FramesReceived() const;
    size_t FrameCount() const;
    // Waits until at least count frames have arrived; false when the limit passed first.
    bool WaitForFrames(size_t count, std::chrono::milliseconds limit) const;
    void ClearFrames();

private:
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
    std::vector<uint8_t> ReadBits(uint8_t code, uint16_t start, uint16_t count);
    std::vector<uint8_t> ReadWords(uint8_t code, uint16_t start, uint16_t count);
    std::vector<uint8_t> WriteBit(const std::vector<uint8_t>& frame, uint16_t address,
                                  uint16_t value);
    std::vector<uint8_t> WriteWord(const std::vector<uint8_t>& frame, uint16_t address,
                                   uint16_t value);
    std::vector<uint8_t> WritePasswordCode(const std::vector<uint8_t>& frame, uint16_t address,
                                           uint16_t value);
    uint16_t Current(uint16_t address) const;
    bool Exists(uint16_t start, uint32_t count) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable framesArrived_;
    uint8_t slaveAddress_;
    std::map<uint16_t, uint16_t> registers_;
    std::map<uint16_t, RegisterSource> moving_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::optional<std::set<uint16_t>> addresses_;
    std::optional<uint16_t> unlockAddress_;
    std::optional<uint16_t> addressRegister_;
    bool unlocked_ = false;
    SimulatorFaults faults_;
    int requestsForUs_ = 0;
    int answersSent_ = 0;
    std::vector<std::vector<uint8_t>> frames_;
};
