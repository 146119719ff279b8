/*
 * Holds the literal text of an expression. ToText returns it unchanged, so a default Expression
 * renders as empty text, like a plain Statement.
 */
#pragma once

#include "description/Statement.h"

class Expression : public Statement {
public:
    Expression() = default;
    explicit Expression(QString text) : text(std::move(text)) {}
    [[nodiscard]] QString ToText() const override { return text; }
    [[nodiscard]] const QString& GetText() const { return text; }

private:
    QString text;
};
