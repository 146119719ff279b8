#pragma once

#include "description/Statement.h"

// One branch of a switch: the statement applies when the selector equals Value.
class Case {
public:
    Case() = default;
    Case(QString value, StatementPtr statement)
        : value(std::move(value)), statement(std::move(statement)) {}

    [[nodiscard]] const QString& GetValue() const { return value; }
    [[nodiscard]] const StatementPtr& GetStatement() const { return statement; }

private:
    QString value;
    StatementPtr statement;
};
