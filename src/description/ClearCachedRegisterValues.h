#pragma once

#include "description/ModificationDependency.h"

// Discards cached register values after a write; an object of exactly this class names no
// register and does nothing.
class ClearCachedRegisterValues : public ModificationDependency {
public:
    ClearCachedRegisterValues() = default;
};
