#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

// The register logic: the last known raw value of every register of the current device,
// keyed by the register's UniqueIdentifier.
namespace Cregisterslogiccontroller {

// Raw value of a register: 16-bit words read from the device widened to 64 bits, or whole
// 64-bit values of virtual registers, formulae and saved configurations.
using RawValue = qint64;

// No value known. Storing it discards a cached value.
constexpr RawValue NoValue = std::numeric_limits<RawValue>::max();

// --- Value store ---------------------------------------------------------------------------

void ClearCachedValues();
// Replaces the value of the register (exact, case-sensitive identifier); NoValue discards it.
void SetCachedValue(const QString& identifier, RawValue value);
// The stored value, or NoValue.
RawValue GetCachedValue(const QString& identifier);
// Run after the current device and the device password have changed: nothing read from the
// previous device survives, and the description's password register (its Personalization
// register) holds the password that will be presented, when that password is a decimal number.
void CurrentDeviceChanged();

// Empties the store.
void ResetForTests();

} // namespace Cregisterslogiccontroller
