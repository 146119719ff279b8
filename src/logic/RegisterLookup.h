#pragma once

#include "description/Register.h"

#include <QString>
#include <cstdint>
#include <memory>

class RegisterIndex;

// How the register logic finds registers and binds expression variables on the current
// device. Indexed (the normal way): through look-ups built once per device, so an operation
// costs in proportion to the registers it names. Literal: by walking the whole register list
// every time and defining every register in every evaluator, the plain reading of the rules.
// Both give the same texts, values and errors; the literal way is kept so that benchmarks and
// tests can compare the two on the same descriptions.
namespace RegisterLookup {

enum class Way { Indexed, Literal };

void SetWay(Way way);
Way GetWay();

// The index of the current device; rebuilt when the current device is another one.
std::shared_ptr<const RegisterIndex> CurrentIndex();
// First register of the current device with exactly this identifier; a blank Register (no
// information) when none.
RegisterPtr FindRegister(const QString& identifier);
// First physical register of the current device at this address; a blank Register when none.
RegisterPtr FindPhysicalRegister(std::uint16_t address);

// Drops the index; the next look-up builds it for the current device.
void Forget();

} // namespace RegisterLookup
