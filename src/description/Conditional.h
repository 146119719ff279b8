#pragma once

#include "description/Statement.h"

// Family of conditional statements; an object of exactly this class has no content.
class Conditional : public Statement {
public:
    Conditional() = default;
};
