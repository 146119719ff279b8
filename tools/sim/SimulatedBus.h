#pragma once

#include "FrameHandler.h"
#include "SimulatedDevice.h"

#include <memory>
#include <vector>

// Devices put on one line one after another, as on a production bench: they all leave the
// factory at the same slave address, and the next one is connected as soon as the one before
// has taken another address. A request reaches the connected device at its address; the
// password codes, which the master sends to slave 1 whatever the address, reach the device
// connected last. With one device the bus is that device.
class SimulatedBus : public FrameHandler {
public:
    explicit SimulatedBus(uint8_t factoryAddress);

    // A new device at the factory address, last in the queue.
    SimulatedDevice& Add();
    // A device that sits on the line at its own address from the start, beside the queue.
    SimulatedDevice& AddAt(uint8_t address);
    [[nodiscard]] size_t Count() const { return devices_.size(); }
    SimulatedDevice& Device(size_t index) { return *devices_.at(index); }
    // How many devices are on the line now.
    [[nodiscard]] size_t Connected() const;

    SimulatorAnswer Handle(const std::vector<uint8_t>& frame) override;

private:
    uint8_t factoryAddress_;
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
    std::vector<std::unique_ptr<SimulatedDevice>> fixed_;
};
