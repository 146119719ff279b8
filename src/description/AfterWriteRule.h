#pragma once

#include <memory>

// An action taken after a register was written; an object of exactly this class does nothing.
class AfterWriteRule {
public:
    AfterWriteRule() = default;
    virtual ~AfterWriteRule() = default;
};

using AfterWriteRulePtr = std::shared_ptr<const AfterWriteRule>;
