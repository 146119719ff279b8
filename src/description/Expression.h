#pragma once

#include "description/Statement.h"

class Expression : public Statement {
public:
    Expression() = default;
    explicit Expression(QString text) : text(std::move(text)) {}
    QString ToText() const override { return text; }
    const QString& GetText() const { return text; }

private:
    QString text;
};
