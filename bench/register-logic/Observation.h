#pragma once

#include "description/Device.h"

#include <QStringList>
#include <functional>

// Everything the register logic says about every register of a description, one line per
// register and operation, failures included with their texts: what must not change between
// two ways of looking registers up.
namespace Observation {

// Everything: composition, display and entry texts, access conditions, limits and every
// statement at several values, choices, references and parts. Texts: the composed value, the
// display text and the value its text parses to, which is what a large description can afford
// the literal way.
enum class Depth { Everything, Texts };

// Makes the device current, lets fillValues store values (nothing when empty), and observes.
QStringList Observe(const Device& device, const std::function<void()>& fillValues, Depth depth);

} // namespace Observation
