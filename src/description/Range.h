#pragma once

#include "description/Statement.h"

// Conditions on VALUE that a new value must satisfy; a plain statement sets no limit.
class Range {
public:
    Range()
        : lowerLimit(std::make_shared<Statement>()), upperLimit(std::make_shared<Statement>()) {}
    Range(StatementPtr lowerLimit, StatementPtr upperLimit)
        : lowerLimit(std::move(lowerLimit)), upperLimit(std::move(upperLimit)) {}

    [[nodiscard]] const StatementPtr& GetLowerLimit() const { return lowerLimit; }
    [[nodiscard]] const StatementPtr& GetUpperLimit() const { return upperLimit; }

private:
    StatementPtr lowerLimit;
    StatementPtr upperLimit;
};
