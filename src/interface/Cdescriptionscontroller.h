#pragma once

#include "description/Device.h"
#include "interface/InterfaceStructure.h"

#include <QtGlobal>
#include <vector>

// The catalogue: which device models the program knows, which description fits an identified
// device, and which interface description goes with a device description. Filled once at
// start-up from the descriptors folder; only descriptions that pair with a partner are kept.
namespace Cdescriptionscontroller {

// Firmware and hardware versions are compared under this mask: bits 1, 2, 3, 5 and 6 count.
constexpr quint16 VersionMask = 0x6E;

// Loads the device and interface descriptions and pairs them. An error of either loader
// propagates to the caller and leaves the catalogue empty.
void BuildCatalogue();

// The pairing step of BuildCatalogue on lists already loaded: replaces both indexes.
void PairDescriptions(const std::vector<Device>& devices,
                      const std::vector<InterfaceStructure>& interfaces);

// Whether an interface description is written for this device description: all four
// identification numbers equal, no mask.
bool Pairs(const Device& device, const InterfaceStructure& interface);

// Every indexed device description in index order; one entry per pairing.
std::vector<Device> ListDevices();

// The best description for a device that answered with these values, or an empty Device.
// The values are taken as read; an identifier outside 16 bits matches no description.
Device SelectDevice(qint64 identifier, qint64 firmwareVersion, qint64 hardwareVersion);

// The best interface description written for exactly this device description, or the empty
// structure.
InterfaceStructure SelectInterface(const Device& device);

void ResetForTests();

} // namespace Cdescriptionscontroller
