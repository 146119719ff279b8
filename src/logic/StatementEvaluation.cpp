// Evaluation of expressions and statements against the value store.

#include "logic/Cregisterslogiccontroller.h"

#include "description/IfConditional.h"
#include "description/SwitchConditional.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/ExpressionBinding.h"
#include "logic/RegisterIndex.h"
#include "logic/RegisterLookup.h"
#include "logic/TExpressionParser.h"

namespace Cregisterslogiccontroller {

// Each call builds a fresh parser. In the Literal way, every register of the current device is
// defined before evaluation. Otherwise, variables are bound through the device's index only as the
// text names them. Either way, the long double result goes through RoundedUp to become a RawValue.
RawValue EvaluateExpression(const QString& text, RawValue value) {
    TExpressionParser parser;
    parser.SetExpression(text);
    if (RegisterLookup::GetWay() == RegisterLookup::Way::Literal) {
        ExpressionBinding::DefineEveryRegister(parser, Cconfigurationcontroller::GetCurrentDevice(),
                                               value);
        return ExpressionBinding::RoundedUp(parser.Evaluate());
    }
    // Holding the shared_ptr keeps this index alive until Evaluate returns, even if
    // RegisterLookup::Forget drops its own reference meanwhile.
    const std::shared_ptr<const RegisterIndex> index = RegisterLookup::CurrentIndex();
    ExpressionBinding::DefineOnDemand(parser, *index, value);
    return ExpressionBinding::RoundedUp(parser.Evaluate());
}

// Chooses by dynamic type. An If runs its then branch when the condition is non-zero, otherwise
// its else branch. A null pointer or any other statement type gives 0, because dynamic_cast of a
// null pointer yields null.
RawValue EvaluateStatement(const StatementPtr& statement, RawValue value) {
    if (const auto* expression = dynamic_cast<const Expression*>(statement.get()))
        return EvaluateExpression(expression->GetText(), value);
    if (const auto* conditional = dynamic_cast<const IfConditional*>(statement.get())) {
        const RawValue condition = EvaluateExpression(conditional->GetCondition().GetText(), value);
        return EvaluateStatement(condition != 0 ? conditional->GetThen() : conditional->GetElse(),
                                 value);
    }
    // The selector's value is turned into decimal text and compared with each case value, ignoring
    // case; the first match wins, else the default case runs. For example, a selector of -3 gives
    // the key "-3".
    if (const auto* conditional = dynamic_cast<const SwitchConditional*>(statement.get())) {
        const QString key =
            QString::number(EvaluateExpression(conditional->GetSelector().GetText(), value));
        for (const Case& branch : conditional->GetCases())
            if (branch.GetValue().compare(key, Qt::CaseInsensitive) == 0)
                return EvaluateStatement(branch.GetStatement(), value);
        return EvaluateStatement(conditional->GetDefaultCase(), value);
    }
    return 0;
}

// A null statement counts as unset, so callers skip a formula that is absent.
bool IsStatementSet(const StatementPtr& statement) {
    return dynamic_cast<const Expression*>(statement.get()) ||
           dynamic_cast<const Conditional*>(statement.get());
}

} // namespace Cregisterslogiccontroller
