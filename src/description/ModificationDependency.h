#pragma once

#include "description/AfterWriteRule.h"

// Family of rules saying that other registers depend on this one; never made on its own.
class ModificationDependency : public AfterWriteRule {
public:
    ModificationDependency() = default;
};
