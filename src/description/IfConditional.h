#pragma once

#include "description/Conditional.h"
#include "description/Expression.h"

class IfConditional : public Conditional {
public:
    IfConditional(Expression condition, StatementPtr thenStatement, StatementPtr elseStatement)
        : condition(std::move(condition)), thenStatement(std::move(thenStatement)),
          elseStatement(std::move(elseStatement)) {}

    QString ToText() const override;
    const Expression& GetCondition() const { return condition; }
    const StatementPtr& GetThen() const { return thenStatement; }
    const StatementPtr& GetElse() const { return elseStatement; }

private:
    Expression condition;
    StatementPtr thenStatement;
    StatementPtr elseStatement;
};
