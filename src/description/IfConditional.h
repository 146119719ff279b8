/*
 * Represents a conditional with one condition expression and two branch statements. The branches
 * are shared immutable statements and may be empty slots. ToText renders all three as IF/THEN/ELSE
 * text.
 */
#pragma once

#include "description/Conditional.h"
#include "description/Expression.h"

class IfConditional : public Conditional {
public:
    /* The branches are taken by shared pointer, so the same statement can appear in several
       conditionals. */
    IfConditional(Expression condition, StatementPtr thenStatement, StatementPtr elseStatement)
        : condition(std::move(condition)), thenStatement(std::move(thenStatement)),
          elseStatement(std::move(elseStatement)) {}

    [[nodiscard]] QString ToText() const override;
    [[nodiscard]] const Expression& GetCondition() const { return condition; }
    [[nodiscard]] const StatementPtr& GetThen() const { return thenStatement; }
    [[nodiscard]] const StatementPtr& GetElse() const { return elseStatement; }

private:
    Expression condition;
    StatementPtr thenStatement;
    StatementPtr elseStatement;
};
