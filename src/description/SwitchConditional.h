/*
 * Represents a switch: a selector expression, a list of value cases, and a default statement that
 * may be an empty slot. ToText renders them as SWITCH/CASE/DEFAULT text.
 */
#pragma once

#include "description/Case.h"
#include "description/Conditional.h"
#include "description/Expression.h"

#include <vector>

class SwitchConditional : public Conditional {
public:
    /* The default statement comes before the case list here, although it is rendered after the
       cases. */
    SwitchConditional(Expression selector, StatementPtr defaultCase, std::vector<Case> cases)
        : selector(std::move(selector)), defaultCase(std::move(defaultCase)),
          cases(std::move(cases)) {}

    [[nodiscard]] QString ToText() const override;
    [[nodiscard]] const Expression& GetSelector() const { return selector; }
    [[nodiscard]] const StatementPtr& GetDefaultCase() const { return defaultCase; }
    [[nodiscard]] const std::vector<Case>& GetCases() const { return cases; }

private:
    Expression selector;
    StatementPtr defaultCase;
    std::vector<Case> cases;
};
