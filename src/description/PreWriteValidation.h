#pragma once

#include "description/BeforeWriteRule.h"

// Family of checks made before a write; never made on its own.
class PreWriteValidation : public BeforeWriteRule {
public:
    PreWriteValidation() = default;
};
