#pragma once

#include "foundation/StringsList.h"

// The message that reports a result code of ReadRegisters or WriteRegisters, as the pages
// report it: NoText for success and for codes that carry no message.
namespace ResultCodeTexts {

StringsList::String MessageFor(int code);

} // namespace ResultCodeTexts
