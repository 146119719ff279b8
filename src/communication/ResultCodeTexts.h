#pragma once

#include "foundation/StringsList.h"

#include <QString>

// The message that reports a result code of ReadRegisters or WriteRegisters, as the pages
// report it: NoText for success and for codes that carry no message.
namespace ResultCodeTexts {

StringsList::String MessageFor(int code);

// The code's message in the active language followed by why the last operation of the
// communication controller failed, when that is known.
QString Explained(int code);

} // namespace ResultCodeTexts
