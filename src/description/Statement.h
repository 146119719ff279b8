#pragma once

#include <QString>
#include <memory>

// A rule written in the expression language. An object of exactly this class is a statement
// without content. Statements are immutable and shared between registers.
class Statement {
public:
    Statement() = default;
    virtual ~Statement() = default;
    [[nodiscard]] virtual QString ToText() const { return QString(); }
};

using StatementPtr = std::shared_ptr<const Statement>;

// Renders a statement slot; an empty slot (only possible from old description formats)
// renders like a plain statement.
inline QString RenderStatement(const StatementPtr& statement) {
    return statement ? statement->ToText() : QString();
}
