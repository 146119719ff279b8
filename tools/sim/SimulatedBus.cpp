/*
 * Routes each request frame to one device. Devices at fixed addresses are checked first by the
 * frame's address byte. Then comes the queue of devices that start at the factory address; only
 * devices up to the first one still at that address count as connected.
 */
#include "SimulatedBus.h"

SimulatedBus::SimulatedBus(uint8_t factoryAddress) : factoryAddress_(factoryAddress) {}

SimulatedDevice& SimulatedBus::Add() {
    devices_.push_back(std::make_unique<SimulatedDevice>(factoryAddress_));
    return *devices_.back();
}

SimulatedDevice& SimulatedBus::AddAt(uint8_t address) {
    fixed_.push_back(std::make_unique<SimulatedDevice>(address));
    return *fixed_.back();
}

// For example, with three queued devices where the first has moved to address 5 and the second is
// still at the factory address, the result is 2. If none remains at the factory address, all of
// them are connected.
size_t SimulatedBus::Connected() const {
    for (size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i]->SlaveAddress() == factoryAddress_)
            return i + 1;
    return devices_.size();
}

SimulatorAnswer SimulatedBus::Handle(const std::vector<uint8_t>& frame) {
    if (!frame.empty())
        for (const auto& device : fixed_)
            if (device->SlaveAddress() == frame[0])
                return device->Handle(frame);
    const size_t connected = Connected();
    if (connected == 0)
        return {};
    SimulatedDevice* target = devices_[connected - 1].get();
    const bool passwordCode = frame.size() >= 2 && (frame[1] == 70 || frame[1] == 71);
    // Password codes to slave 1 skip the search and go to the newest connected device, unless a
    // fixed device at address 1 took them above. An empty frame also goes to the newest device.
    if (!frame.empty() && !(passwordCode && frame[0] == 1)) {
        for (size_t i = 0; i < connected; ++i)
            if (devices_[i]->SlaveAddress() == frame[0]) {
                target = devices_[i].get();
                break;
            }
    }
    // A frame for nobody goes to the newest device, which keeps it and stays silent.
    return target->Handle(frame);
}
