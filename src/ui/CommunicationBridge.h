#pragma once

// The communication controller is landing separately; until it has, the pages see a line on
// which no device answers. Remove this file once communication/Ccommunicationcontroller.h is
// on the main line.
#if __has_include("communication/Ccommunicationcontroller.h")
#include "communication/Ccommunicationcontroller.h"
#else
#include "description/Device.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/StringsList.h"
#include "interface/RegisterIdentification.h"

#include <QtGlobal>
#include <functional>
#include <vector>

namespace Ccommunicationcontroller {

enum class SearchOutcome { Found, VersionsDoNotFit, UnknownDevice, NoCommunication };
using ProgressSink = std::function<void(StringsList::String text, int position)>;

inline SearchOutcome IdentifyDevice(const ProgressSink& progress, int progressMaximum) {
    Cconfigurationcontroller::SetCurrentDevice(Device());
    progress(84, progressMaximum);
    return SearchOutcome::UnknownDevice;
}
inline int ReadRegisters(const RegisterIdentifications& registers) {
    return registers.empty() ? 0 : 2;
}
inline int WriteRegisters(const RegisterIdentifications& registers, const std::vector<qint64>&) {
    return registers.empty() ? 0 : 2;
}
inline qint16 ReadDevicePassword() {
    return 0;
}

} // namespace Ccommunicationcontroller
#endif
