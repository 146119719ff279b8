#pragma once

#include "description/Case.h"
#include "description/Conditional.h"
#include "description/Expression.h"

#include <vector>

class SwitchConditional : public Conditional {
public:
    SwitchConditional(Expression selector, StatementPtr defaultCase, std::vector<Case> cases)
        : selector(std::move(selector)), defaultCase(std::move(defaultCase)),
          cases(std::move(cases)) {}

    QString ToText() const override;
    const Expression& GetSelector() const { return selector; }
    const StatementPtr& GetDefaultCase() const { return defaultCase; }
    const std::vector<Case>& GetCases() const { return cases; }

private:
    Expression selector;
    StatementPtr defaultCase;
    std::vector<Case> cases;
};
