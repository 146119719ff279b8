#pragma once

#include <memory>

// A check made before a register is written; an object of exactly this class checks nothing.
class BeforeWriteRule {
public:
    BeforeWriteRule() = default;
    virtual ~BeforeWriteRule() = default;
};

using BeforeWriteRulePtr = std::shared_ptr<const BeforeWriteRule>;
