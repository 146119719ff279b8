#pragma once

#include "description/Statement.h"

// When a register may be written, whether it is shown, and whether its value changes on the
// device by itself. The default holds three plain statements.
class Access {
public:
    Access()
        : writable(std::make_shared<Statement>()), displayable(std::make_shared<Statement>()),
          dynamic(std::make_shared<Statement>()) {}
    Access(StatementPtr writable, StatementPtr displayable, StatementPtr dynamic)
        : writable(std::move(writable)), displayable(std::move(displayable)),
          dynamic(std::move(dynamic)) {}

    [[nodiscard]] const StatementPtr& GetWritable() const { return writable; }
    [[nodiscard]] const StatementPtr& GetDisplayable() const { return displayable; }
    [[nodiscard]] const StatementPtr& GetDynamic() const { return dynamic; }

private:
    StatementPtr writable;
    StatementPtr displayable;
    StatementPtr dynamic;
};
