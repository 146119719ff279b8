#pragma once

#include "communication/ResultCode.h"
#include "foundation/StringsList.h"

#include <QString>

// The message that reports a result code of ReadRegisters or WriteRegisters, as the pages
// report it: NoText for success.
namespace ResultCodeTexts {

StringsList::String MessageFor(Ccommunicationcontroller::ResultCode code);
// The same for an operation on portName: over a network port a connection is made or closed,
// not a serial port.
StringsList::String MessageFor(Ccommunicationcontroller::ResultCode code, const QString& portName);

// The code's message in the active language followed by why the last operation of the
// communication controller failed, when that is known.
QString Explained(Ccommunicationcontroller::ResultCode code);

} // namespace ResultCodeTexts
