#pragma once

#include "interface/RegisterIdentification.h"

#include <QString>

// What the configuration page asks of the register logic to show one screen, when every value
// is already in the store (no reads): the screen's dependencies and related registers, the
// displayable registers, and for each shown or related register its composed value, display
// text, choices and access conditions; then the description of the first shown register.
namespace ScreenDisplay {

// Everything the page would show, joined, so that two ways of showing can be compared.
QString Show(const RegisterIdentifications& screen);

} // namespace ScreenDisplay
