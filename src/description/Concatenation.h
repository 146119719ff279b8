#pragma once

#include "description/Expression.h"

// One part of a virtual register's value: the register that provides it and the expression
// applied to that register's value (always "VALUE" from the readers).
class Concatenation {
public:
    Concatenation() = default;
    Concatenation(QString uniqueIdentifier, Expression expression)
        : uniqueIdentifier(std::move(uniqueIdentifier)), expression(std::move(expression)) {}

    [[nodiscard]] const QString& GetUniqueIdentifier() const { return uniqueIdentifier; }
    [[nodiscard]] const Expression& GetExpression() const { return expression; }

private:
    QString uniqueIdentifier;
    Expression expression;
};
