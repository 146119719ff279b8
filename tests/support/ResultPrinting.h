#pragma once

#include "communication/Modbus.h"
#include "communication/ResultCode.h"

#include <ostream>

// GoogleTest prints a scoped enum as raw bytes; a failing check on a result shows its number
// instead, the one the log shows.

namespace Ccommunicationcontroller {
inline void PrintTo(ResultCode code, std::ostream* out) {
    *out << "result code " << static_cast<int>(code);
}
} // namespace Ccommunicationcontroller

inline void PrintTo(ModbusRTUPort::Outcome result, std::ostream* out) {
    *out << (result == ModbusRTUPort::Outcome::Done ? "done" : "failed");
}

inline void PrintTo(ModbusRTUPort::OpenOutcome result, std::ostream* out) {
    *out << "open result " << static_cast<int>(result);
}

inline void PrintTo(ModbusRTUPort::LastErrorCode error, std::ostream* out) {
    *out << "link error " << static_cast<int>(error);
}

inline void PrintTo(ModbusRTUPort::EchoMode mode, std::ostream* out) {
    static const char* names[] = {"echo auto", "echo on", "echo off"};
    *out << names[static_cast<int>(mode)];
}
