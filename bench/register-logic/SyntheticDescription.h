#pragma once

#include "description/Device.h"
#include "interface/RegisterIdentification.h"

// A made-up description of many registers whose rules name other registers (conditions,
// limits, formulae, decimal exponents, If and Switch statements, virtual registers), a screen
// of some of them, and values for all, for timing and comparing the register logic.
namespace SyntheticDescription {

Device Build(int registerCount);
// Every (registerCount / screenSize)-th register, of every kind.
RegisterIdentifications Screen(int registerCount, int screenSize);
// Stores a value in every physical register of the current device (built by Build).
void StoreValues(int registerCount);

// A small description with what an index could get wrong: identifiers that differ only in
// letter case, registers named like the predefined variables, an identifier inside a word.
Device Tricky();
// A description with an identifier that is no variable name: every evaluation fails.
Device Unnameable();

} // namespace SyntheticDescription
