#pragma once

// The catalogue is landing separately; until it has, the window works with an empty one.
// Remove this file once interface/Cdescriptionscontroller.h is on the main line.
#if __has_include("interface/Cdescriptionscontroller.h")
#include "interface/Cdescriptionscontroller.h"
#else
#include "description/Device.h"
#include "interface/InterfaceStructure.h"

#include <QList>

namespace Cdescriptionscontroller {
inline void BuildCatalogue() {}
inline QList<Device> ListDevices() {
    return {};
}
inline InterfaceStructure SelectInterface(const Device&) {
    return {};
}
inline void ResetForTests() {}
} // namespace Cdescriptionscontroller
#endif
