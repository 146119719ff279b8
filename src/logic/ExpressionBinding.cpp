/*
 * Gives a TExpressionParser its variables from the stored register values, either all at once from
 * the device's register list or on demand through a resolver backed by a RegisterIndex, and turns
 * the evaluator's long double result into a RawValue. Both ways define TRUE, FALSE and VALUE
 * first, so a register whose variable name equals one of them replaces it.
 */
#include "logic/ExpressionBinding.h"

#include "logic/RegisterIndex.h"
#include "logic/TExpressionParser.h"

#include <cmath>
#include <limits>

namespace ExpressionBinding {

using Cregisterslogiccontroller::GetCachedValue;
using Cregisterslogiccontroller::RawValue;

// Variable names ignore letter case: "a1" and "A1" both become "A1".
QString VariableNameOf(const QString& identifier) {
    return identifier.toUpper();
}

namespace {

void DefineFirstVariables(TExpressionParser& parser, RawValue value) {
    parser.CreateVar(QStringLiteral("TRUE"), 1);
    parser.CreateVar(QStringLiteral("FALSE"), 0);
    // NoValue passes through as a very large number, not as a marker.
    parser.CreateVar(QStringLiteral("VALUE"), static_cast<long double>(value));
}

} // namespace

void DefineEveryRegister(TExpressionParser& parser, const Device& device, RawValue value) {
    DefineFirstVariables(parser, value);
    // Registers later in the list replace earlier ones whose names differ only in letter case.
    for (const RegisterPtr& candidate : device.GetRegisters().GetRegisters()) {
        const QString identifier = candidate->GetUniqueIdentifier();
        parser.CreateVar(VariableNameOf(identifier),
                         static_cast<long double>(GetCachedValue(identifier)));
    }
}

void DefineOnDemand(TExpressionParser& parser, const RegisterIndex& index, RawValue value) {
    // A definition error found when the index was built is raised again at each evaluation, as a
    // copy.
    if (index.VariableDefinitionError())
        throw *index.VariableDefinitionError();
    DefineFirstVariables(parser, value);
    // Registers that replace TRUE, FALSE or VALUE are defined eagerly after them, as in the
    // all-at-once way.
    for (const auto& replaced : index.PredefinedOverrides())
        parser.CreateVar(replaced.variable,
                         static_cast<long double>(GetCachedValue(replaced.identifier)));
    // The index outlives the evaluator: both live for one evaluation of the current device.
    parser.SetVariableResolver([&index](const QString& name, long double& result) {
        const QString* identifier = index.VariableSource(name);
        // False tells the evaluator that no register stands for this name.
        if (!identifier)
            return false;
        result = static_cast<long double>(GetCachedValue(*identifier));
        return true;
    });
}

RawValue RoundedUp(long double result) {
    // Rounding goes through double: 2.1 gives 3 and -2.9 gives -2.
    const double rounded = std::ceil(static_cast<double>(result));
    if (std::isnan(rounded)) // the evaluator returns finite values only; never convert a NaN
        return std::numeric_limits<RawValue>::max();
    // 2^63 is exactly representable as a double; converting it or anything larger to qint64 would
    // be undefined, hence the clamp. -2^63 itself is in range, so only values below it are
    // clamped.
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (rounded >= twoToThe63)
        return std::numeric_limits<RawValue>::max();
    if (rounded < -twoToThe63)
        return std::numeric_limits<RawValue>::min();
    return static_cast<RawValue>(rounded);
}

} // namespace ExpressionBinding
