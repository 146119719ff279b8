#pragma once

#include "SimulatedDevice.h"
#include "description/Device.h"

#include <QString>
#include <map>

// Makes a SimulatedDevice the model of a device description:
// - its registers are the description's physical registers (others answer exception 2), all
//   at zero, or at the values of a saved configuration file;
// - the identification registers hold what the device search expects: the identifier, and
//   crossed, the description's firmware version in its HardwareVersion register and its
//   hardware version in its FirmwareVersion register;
// - register 345 holds the default password, and the Autentication register unlocks it;
// - a write to the address register (CommunicationRegisters) changes the slave address;
// - registers whose Dynamic condition is TRUE swing slowly above their starting value.
namespace DeviceModel {

// valuesFile may be empty; overrides (address to value) come after it. False with a message
// when the values file cannot be used.
bool Load(SimulatedDevice& device, const Device& description, const QString& valuesFile,
          const std::map<uint16_t, uint16_t>& overrides, QString* error);

// How a dynamic register that starts at base moves: up to 2 % above base and back, over 20 s.
uint16_t SwingingValue(uint16_t base, double seconds);

} // namespace DeviceModel
