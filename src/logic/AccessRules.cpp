// Whether a register may be written, is shown, changes by itself, and accepts a value.

#include "logic/Cregisterslogiccontroller.h"

namespace Cregisterslogiccontroller {

namespace {

// Evaluated at every call against the current values: nothing is cached.
bool AccessHolds(const QString& identifier, const StatementPtr& (Access::*statement)() const) {
    const RegisterPtr reg = FindRegister(identifier);
    return EvaluateStatement((reg->GetConstraints().GetAccess().*statement)(),
                             GetCachedValue(identifier)) != 0;
}

} // namespace

bool IsWritable(const QString& identifier) {
    return AccessHolds(identifier, &Access::GetWritable);
}

bool IsDisplayable(const QString& identifier) {
    return AccessHolds(identifier, &Access::GetDisplayable);
}

bool IsDynamic(const QString& identifier) {
    return AccessHolds(identifier, &Access::GetDynamic);
}

bool InRange(const QString& identifier, RawValue value) {
    // Held here: a register that is not found exists only as long as this pointer.
    const RegisterPtr reg = FindRegister(identifier);
    const Range& range = reg->GetConstraints().GetRange();
    if (IsStatementSet(range.GetLowerLimit()) &&
        EvaluateStatement(range.GetLowerLimit(), value) == 0)
        return false;
    if (IsStatementSet(range.GetUpperLimit()))
        return EvaluateStatement(range.GetUpperLimit(), value) != 0;
    return true;
}

} // namespace Cregisterslogiccontroller
