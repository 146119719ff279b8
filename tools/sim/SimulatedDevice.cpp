/*
 * Simulates a Modbus slave over an in-memory register map, with one mutex shared by the public
 * accessors and Handle. Handle records every frame and wakes waiters, applies the configured
 * faults, then has Answer dispatch by function code to the read and write helpers. Those helpers
 * return complete replies with their CRC. Handle then rewrites the address byte and the CRC, so a
 * reply to a password code sent to slave 1 comes back from address 1. A register reads from its
 * moving source when it has one, otherwise from its stored value, and addresses_, when set, limits
 * which addresses exist.
 */
#include "SimulatedDevice.h"

#include <utility>

#include "communication/ModbusCrc.h"

namespace {

// The Modbus exception codes, sent as the third byte of an exception reply.
enum ExceptionCode : uint8_t {
    IllegalFunction = 1,
    IllegalDataAddress = 2,
    IllegalDataValue = 3,
    DeviceFailure = 4,
};

// Big-endian: bytes 00 7B give 123.
uint16_t Word(const std::vector<uint8_t>& frame, size_t offset) {
    return static_cast<uint16_t>((frame[offset] << 8) | frame[offset + 1]);
}

// The function code gets its high bit set, so code 3 becomes 0x83.
std::vector<uint8_t> Exception(uint8_t slave, uint8_t code, ExceptionCode exception) {
    return {slave, static_cast<uint8_t>(code | 0x80), exception};
}

// Adds two bytes and hands ModbusCrc::Append a length that includes them, so the CRC lands in
// those two bytes.
std::vector<uint8_t> Sealed(std::vector<uint8_t> body) {
    body.resize(body.size() + 2);
    ModbusCrc::Append(body.data(), body.size());
    return body;
}

} // namespace

SimulatedDevice::SimulatedDevice(uint8_t slaveAddress) : slaveAddress_(slaveAddress) {}

uint8_t SimulatedDevice::SlaveAddress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slaveAddress_;
}

void SimulatedDevice::SetSlaveAddress(uint8_t address) {
    std::lock_guard<std::mutex> lock(mutex_);
    slaveAddress_ = address;
}

uint16_t SimulatedDevice::Register(uint16_t address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current(address);
}

void SimulatedDevice::SetRegister(uint16_t address, uint16_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    registers_[address] = value;
}

std::map<uint16_t, uint16_t> SimulatedDevice::Registers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<uint16_t, uint16_t> values = registers_;
    for (const auto& [address, source] : moving_)
        values[address] = Current(address);
    return values;
}

void SimulatedDevice::SetUnlockAddress(std::optional<uint16_t> address) {
    std::lock_guard<std::mutex> lock(mutex_);
    unlockAddress_ = address;
    unlocked_ = false;
}

void SimulatedDevice::SetAddressRegister(std::optional<uint16_t> address) {
    std::lock_guard<std::mutex> lock(mutex_);
    addressRegister_ = address;
}

bool SimulatedDevice::IsUnlocked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unlocked_;
}

void SimulatedDevice::SetAddresses(std::optional<std::set<uint16_t>> addresses) {
    std::lock_guard<std::mutex> lock(mutex_);
    addresses_ = std::move(addresses);
}

// Takes no lock; its callers already hold mutex_. A range running past 0xFFFF fails: start 0xFFFF
// with count 2 sums to 0x10001. With no address set, every in-range address exists.
bool SimulatedDevice::Exists(uint16_t start, uint32_t count) const {
    if (static_cast<uint32_t>(start) + count > 0x10000)
        return false;
    if (!addresses_)
        return true;
    for (uint32_t i = 0; i < count; ++i)
        if (addresses_->count(static_cast<uint16_t>(start + i)) == 0)
            return false;
    return true;
}

// The counters restart, so stopAfterRequests and corruptCrcEvery count from the moment the new
// faults are set.
void SimulatedDevice::SetFaults(const SimulatorFaults& faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_ = faults;
    requestsForUs_ = 0;
    answersSent_ = 0;
}

SimulatorFaults SimulatedDevice::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

void SimulatedDevice::SetMovingRegister(uint16_t address, RegisterSource source) {
    std::lock_guard<std::mutex> lock(mutex_);
    moving_[address] = std::move(source);
}

void SimulatedDevice::StopMovingRegisters() {
    std::lock_guard<std::mutex> lock(mutex_);
    moving_.clear();
}

// Callers hold mutex_. A moving source wins over a stored value and receives the time since
// construction; an address never written reads 0.
uint16_t SimulatedDevice::Current(uint16_t address) const {
    const auto moving = moving_.find(address);
    if (moving != moving_.end())
        return moving->second(std::chrono::steady_clock::now() - start_);
    const auto stored = registers_.find(address);
    return stored == registers_.end() ? 0 : stored->second;
}

std::vector<std::vector<uint8_t>> SimulatedDevice::FramesReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

size_t SimulatedDevice::FrameCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

// True once at least count frames are recorded, false if limit passes first. Handle's notify_all
// wakes the wait, and ClearFrames lowers the count that is compared against.
bool SimulatedDevice::WaitForFrames(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return framesArrived_.wait_for(lock, limit, [&] { return frames_.size() >= count; });
}

void SimulatedDevice::ClearFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
}

SimulatorAnswer SimulatedDevice::Handle(const std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(frame);
    framesArrived_.notify_all();

    SimulatorAnswer answer;
    if (faults_.echo)
        answer.echo = frame;
    // The delay is set even when no reply follows.
    answer.delayMs = faults_.replyDelayMs + faults_.turnaroundMs;
    // Frames shorter than four bytes are still recorded and echoed, but they get no reply.
    if (frame.size() < 4)
        return answer;
    const uint8_t address = frame[0];
    const bool broadcast = address == 0;
    // The master sends the password codes to slave 1 whatever the device's own address.
    const bool passwordCode = frame[1] == 70 || frame[1] == 71;
    if (address != slaveAddress_ && !broadcast && !(passwordCode && address == 1))
        return answer;
    if (faults_.silent)
        return answer;
    const bool write =
        frame[1] == 5 || frame[1] == 6 || frame[1] == 71 || frame[1] == 15 || frame[1] == 16;
    if (write && faults_.dropWrites)
        return answer;
    // Broadcasts are not counted. With stopAfterRequests 3, requests 1 to 3 are answered and every
    // later one gets no reply until SetFaults resets the count.
    if (!broadcast) {
        ++requestsForUs_;
        if (faults_.stopAfterRequests > 0 && requestsForUs_ > faults_.stopAfterRequests)
            return answer;
    }
    std::vector<uint8_t> reply = Answer(frame);
    // Answer built the reply with slaveAddress_. The request's address replaces it, and Append
    // recomputes the CRC over the same two trailing bytes.
    reply[0] = address;
    ModbusCrc::Append(reply.data(), reply.size());
    // A broadcast is carried out but never answered.
    if (broadcast)
        return answer;
    ++answersSent_;
    // With corruptCrcEvery 3, answers 3, 6 and 9 are spoilt by flipping every bit of the last CRC
    // byte.
    if (faults_.corruptCrcEvery > 0 && answersSent_ % faults_.corruptCrcEvery == 0)
        reply.back() ^= 0xFF;
    answer.reply = std::move(reply);
    return answer;
}

std::vector<uint8_t> SimulatedDevice::Answer(const std::vector<uint8_t>& frame) {
    const uint8_t code = frame[1];
    // A configured refusal code applies to every write code before the length or address is
    // checked.
    if (faults_.refuseWritesCode != 0 &&
        (code == 5 || code == 6 || code == 71 || code == 15 || code == 16))
        return Sealed(
            Exception(slaveAddress_, code, static_cast<ExceptionCode>(faults_.refuseWritesCode)));
    const bool eightBytes = frame.size() == 8;
    // Codes 15 and 16, and any frame that is not exactly 8 bytes long, get IllegalFunction here.
    if (!eightBytes || !((code >= 1 && code <= 6) || code == 70 || code == 71))
        return Sealed(Exception(slaveAddress_, code, IllegalFunction));
    const uint16_t start = Word(frame, 2);
    const uint16_t countOrValue = Word(frame, 4);
    switch (code) {
    case 1:
    case 2:
        return ReadBits(code, start, countOrValue);
    case 3:
    case 4:
    case 70:
        return ReadWords(code, start, countOrValue);
    case 5:
        return WriteBit(frame, start, countOrValue);
    case 6:
        return WriteWord(frame, start, countOrValue);
    default:
        // Only code 71 reaches this branch, given the check above.
        return WritePasswordCode(frame, start, countOrValue);
    }
}

// Bits are packed from the lowest bit upward. With count 10 the reply has 2 data bytes, and bit 9
// lands in bit 1 of the second byte; any nonzero register counts as a set bit.
std::vector<uint8_t> SimulatedDevice::ReadBits(uint8_t code, uint16_t start, uint16_t count) {
    if (count == 0 || count > 2000)
        return Sealed(Exception(slaveAddress_, code, IllegalDataValue));
    if (!Exists(start, count))
        return Sealed(Exception(slaveAddress_, code, IllegalDataAddress));
    const size_t bytes = (count + 7u) / 8u;
    std::vector<uint8_t> reply = {slaveAddress_, code, static_cast<uint8_t>(bytes)};
    reply.resize(3 + bytes, 0);
    for (uint16_t bit = 0; bit < count; ++bit)
        if (Current(static_cast<uint16_t>(start + bit)) != 0)
            reply[3 + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    return Sealed(reply);
}

std::vector<uint8_t> SimulatedDevice::ReadWords(uint8_t code, uint16_t start, uint16_t count) {
    // A limit of 125 words keeps the byte count, 250 at most, within its single byte.
    if (count == 0 || count > 125)
        return Sealed(Exception(slaveAddress_, code, IllegalDataValue));
    if (!Exists(start, count))
        return Sealed(Exception(slaveAddress_, code, IllegalDataAddress));
    std::vector<uint8_t> reply = {slaveAddress_, code, static_cast<uint8_t>(2 * count)};
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t value = Current(static_cast<uint16_t>(start + i));
        reply.push_back(static_cast<uint8_t>(value >> 8));
        reply.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return Sealed(reply);
}

std::vector<uint8_t> SimulatedDevice::WriteBit(const std::vector<uint8_t>& frame, uint16_t address,
                                               uint16_t value) {
    if (!Exists(address, 1))
        return Sealed(Exception(slaveAddress_, frame[1], IllegalDataAddress));
    if (value != 0xFF00 && value != 0x0000)
        return Sealed(Exception(slaveAddress_, frame[1], IllegalDataValue));
    // Stored as 1 or 0, so a following word read of this address returns 1, not 0xFF00.
    registers_[address] = value == 0xFF00 ? 1 : 0;
    // A successful write echoes the request unchanged, CRC included.
    return frame;
}

std::vector<uint8_t> SimulatedDevice::WriteWord(const std::vector<uint8_t>& frame, uint16_t address,
                                                uint16_t value) {
    // Moving registers exist but refuse writes with IllegalDataAddress.
    if (!Exists(address, 1) || moving_.count(address) != 0)
        return Sealed(Exception(slaveAddress_, frame[1], IllegalDataAddress));
    // A stuck register acknowledges the write but keeps its value.
    if (faults_.stuckRegisters.count(address) != 0)
        return frame;
    registers_[address] = value;
    // The new address governs only later frames; this reply still goes out under the request's
    // address. Values 0 and above 247 are stored but leave the slave address unchanged.
    if (addressRegister_ && address == *addressRegister_ && value >= 1 && value <= 247)
        slaveAddress_ = static_cast<uint8_t>(value);
    return frame;
}

std::vector<uint8_t> SimulatedDevice::WritePasswordCode(const std::vector<uint8_t>& frame,
                                                        uint16_t address, uint16_t value) {
    if (unlockAddress_ && address == *unlockAddress_) {
        // Any later write to the unlock register decides again, so a wrong value locks the device.
        unlocked_ = value == Current(PasswordAddress);
        return frame;
    }
    if (address == PasswordAddress) {
        // Without an unlock register, the password can be changed freely.
        if (unlockAddress_ && !unlocked_)
            return Sealed(Exception(slaveAddress_, frame[1], DeviceFailure));
        registers_[PasswordAddress] = value;
        return frame;
    }
    // Other addresses follow WriteWord's rules on existence, moving and stuck registers, and the
    // address register.
    return WriteWord(frame, address, value);
}
