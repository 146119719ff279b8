/*
 * Evaluates expression texts, keeping the text, a parse tree, the variable cells and three
 * function tables, keyed by one, two or N parameters. Every setter marks the parser dirty, and
 * Evaluate parses again when it is dirty or has no tree. Evaluate then takes the root node's value
 * and turns arithmetic faults and non-finite results into EExpressionParserError, quoting the part
 * of the text at fault. Nodes point into a deque of variable cells, so changing a value never
 * needs a new parse. While building, the tree builder calls back into VariableCell and the
 * function look-ups, and VariableCell may ask the caller's resolver for names it does not know.
 */
#include "logic/TExpressionParser.h"

#include "logic/EExpressionArithmeticFault.h"
#include "logic/ExpressionNodes.h"
#include "logic/ExpressionTreeBuilder.h"

#include <cmath>

namespace {

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// At this point all three function tables are empty, so CreateDefaultFuncs takes its fast copy
// path.
TExpressionParser::TExpressionParser() {
    CreateDefaultFuncs();
    CreateDefaultVars();
}

TExpressionParser::~TExpressionParser() = default;

void TExpressionParser::SetExpression(const QString& expression) {
    FExpression = expression;
    FDirty = true;
}

// Checks run in this order: length, name syntax, then finiteness, and the first failure raises. A
// name that is too long reports its first MaxNameLength characters as the part at fault.
void TExpressionParser::ValidateVariable(const QString& name, long double value) const {
    if (name.size() > ExpressionText::MaxNameLength)
        throw EExpressionParserError(
            name + QStringLiteral(" is too long. Maximum variable or function name length is ") +
                QString::number(ExpressionText::MaxNameLength) + QLatin1Char('.'),
            name, name.left(ExpressionText::MaxNameLength));
    if (!ExpressionText::IsValidName(name))
        throw EExpressionParserError(name + QStringLiteral(" is not a valid variable name."), name,
                                     name);
    if (!std::isfinite(value))
        throw EExpressionParserError(QStringLiteral("Value of variable ") + name +
                                         QStringLiteral(" is not a finite number."),
                                     name, name);
}

// Adding to the back of a deque keeps earlier cells at their addresses, so pointers held by the
// current tree stay valid. The parser is marked dirty because a name that was unknown now has a
// meaning.
const long double* TExpressionParser::AddVariable(const QString& name, long double value) {
    FCells.push_back(value);
    long double* cell = &FCells.back();
    FVariables.Insert(name, cell);
    FDirty = true;
    return cell;
}

// For an existing name, only its cell is overwritten and FDirty stays as it was. The tree sees the
// new value at the next Evaluate. The name was already accepted, so only a non-finite value is
// checked.
void TExpressionParser::CreateVar(const QString& name, long double value) {
    if (const auto* existing = FVariables.Find(name)) {
        if (!std::isfinite(value))
            ValidateVariable(name, value);
        *existing->value = value;
        return;
    }
    ValidateVariable(name, value);
    AddVariable(name, value);
}

// checkNParam is true only when an N-parameter function is added. As a result, a one- or
// two-parameter function may share its name with an N-parameter one, but not with each other.
void TExpressionParser::ValidateFunctionName(const QString& name, bool checkNParam) const {
    if (name.size() > ExpressionText::MaxNameLength)
        throw EExpressionParserError(
            name + QStringLiteral(" is too long. Maximum variable or function name length is ") +
                QString::number(ExpressionText::MaxNameLength) + QLatin1Char('.'),
            name, name.left(ExpressionText::MaxNameLength));
    if (!ExpressionText::IsValidName(name))
        throw EExpressionParserError(name + QStringLiteral(" is not a valid function name."), name,
                                     name);
    if (FOneParamFuncs.Find(name) || FTwoParamFuncs.Find(name) ||
        (checkNParam && FNParamFuncs.Find(name)))
        throw EExpressionParserError(
            QStringLiteral("Function ") + name + QStringLiteral(" already exists."), name, name);
}

void TExpressionParser::CreateOneParamFunc(const QString& name, TOneParamFunc function) {
    ValidateFunctionName(name, false);
    FOneParamFuncs.Insert(name, function);
    FDirty = true;
}

void TExpressionParser::CreateTwoParamFunc(const QString& name, TTwoParamFunc function) {
    ValidateFunctionName(name, false);
    FTwoParamFuncs.Insert(name, function);
    FDirty = true;
}

void TExpressionParser::CreateNParamFunc(const QString& name, TNParamFunc function, int nParam) {
    ValidateFunctionName(name, true);
    FNParamFuncs.Insert(name, NParamFunction{function, nParam});
    FDirty = true;
}

void TExpressionParser::CreateDefaultFuncs() {
    // Every evaluation of the register logic builds a new evaluator, so the default lists
    // are built once and copied into an evaluator that has no functions yet.
    struct DefaultLists {
        ExpressionNameList<TOneParamFunc> one;
        ExpressionNameList<TTwoParamFunc> two;
        ExpressionNameList<NParamFunction> n;
    };
    // A function-local static, built on the first call and reused by every later parser.
    static const DefaultLists defaults = [] {
        DefaultLists lists;
        for (const auto& f : ExpressionFunctions::DefaultOneParamFunctions())
            lists.one.Insert(Latin1(f.name), f.function);
        for (const auto& f : ExpressionFunctions::DefaultTwoParamFunctions())
            lists.two.Insert(Latin1(f.name), f.function);
        for (const auto& f : ExpressionFunctions::DefaultNParamFunctions())
            lists.n.Insert(Latin1(f.name), NParamFunction{f.function, f.count});
        return lists;
    }();
    // Only an evaluator whose three tables are all empty, such as a new one, takes the copy.
    // Otherwise each default goes through the Create functions, which raise "already exists" for
    // any name that is already present.
    if (FOneParamFuncs.IsEmpty() && FTwoParamFuncs.IsEmpty() && FNParamFuncs.IsEmpty()) {
        FOneParamFuncs = defaults.one;
        FTwoParamFuncs = defaults.two;
        FNParamFuncs = defaults.n;
        FDirty = true;
        return;
    }
    for (const auto& f : ExpressionFunctions::DefaultOneParamFunctions())
        CreateOneParamFunc(Latin1(f.name), f.function);
    for (const auto& f : ExpressionFunctions::DefaultTwoParamFunctions())
        CreateTwoParamFunc(Latin1(f.name), f.function);
    for (const auto& f : ExpressionFunctions::DefaultNParamFunctions())
        CreateNParamFunc(Latin1(f.name), f.function, f.count);
}

// CreateVar overwrites existing names, so calling this again resets PI, X and Y rather than
// raising.
void TExpressionParser::CreateDefaultVars() {
    CreateVar(QStringLiteral("PI"), ExpressionFunctions::Pi);
    CreateVar(QStringLiteral("X"), 0);
    CreateVar(QStringLiteral("Y"), 0);
}

// With a source range, the message quotes that slice of the text the tree was built from; without
// one, it quotes the whole text.
EExpressionParserError
TExpressionParser::FaultError(const EExpressionArithmeticFault& fault) const {
    const QString part = fault.HasSource() ? FParsedExpression.mid(fault.GetSource().begin,
                                                                   fault.GetSource().Length())
                                           : FParsedExpression;
    return EExpressionParserError(fault.GetReason() + QStringLiteral(" in expression ") + part,
                                  FParsedExpression, part);
}

// An empty text frees any old tree, so no stale value can survive it. Bracket errors quote the
// normalized text; a mismatch reports the text before the index as the part at fault.
void TExpressionParser::Parse() {
    if (FExpression.isEmpty()) {
        FreeParseTree();
        throw EExpressionParserError(QStringLiteral("Expression is empty."), QString(), QString());
    }
    const QString s = ExpressionText::Normalized(FExpression);
    FreeParseTree();
    const ExpressionText::BracketCheck brackets = ExpressionText::CheckBrackets(s);
    if (brackets.result == ExpressionText::BracketCheck::Mismatch)
        throw EExpressionParserError(QStringLiteral("Bracket mismatch in expression ") + s +
                                         QStringLiteral(" at index ") +
                                         QString::number(brackets.index) + QLatin1Char('.'),
                                     s, s.left(brackets.index));
    if (brackets.result == ExpressionText::BracketCheck::MissingClose)
        throw EExpressionParserError(
            QStringLiteral("Missing bracket \")\" in expression ") + s + QLatin1Char('.'), s, s);

    // This is set before building, so a fault raised while building or folding constants is
    // reported against this text.
    FParsedExpression = FExpression;
    // Any failure frees the tree, which leaves FDirty true, so the next Evaluate parses again
    // instead of using a partial tree.
    try {
        FNode = ExpressionTreeBuilder(*this, s).Build();
        if (!FNode)
            throw EExpressionParserError(
                QStringLiteral("Syntax error in expression ") + FExpression, s, s);
        if (FOptimizationOn)
            FoldConstants(FNode);
    } catch (const EExpressionArithmeticFault& fault) {
        FreeParseTree();
        throw FaultError(fault);
    } catch (...) {
        FreeParseTree();
        throw;
    }
    // FDirty is cleared only after a successful build.
    FDirty = false;
}

long double TExpressionParser::Evaluate() {
    if (FDirty || !FNode)
        Parse();
    long double value;
    try {
        value = FNode->GetValue();
    } catch (const EExpressionArithmeticFault& fault) {
        throw FaultError(fault);
    }
    // Nodes check their own results; this only guards functions that callers registered.
    if (!std::isfinite(value))
        throw FaultError(EExpressionArithmeticFault(QStringLiteral("Overflow")));
    return value;
}

// Folds constants in the existing tree only. It does not parse again, even when the parser is
// dirty, and does nothing without a tree.
void TExpressionParser::Optimize() {
    if (!FNode)
        return;
    try {
        FoldConstants(FNode);
    } catch (const EExpressionArithmeticFault& fault) {
        throw FaultError(fault);
    }
}

void TExpressionParser::FreeParseTree() {
    FNode.reset();
    FDirty = true;
}

// A different resolver can bind unknown names differently, so the tree must be rebuilt.
void TExpressionParser::SetVariableResolver(VariableResolver resolver) {
    FResolver = std::move(resolver);
    FDirty = true;
}

// Tests every variable, including PI, X, Y and names added by the resolver, by whether a node of
// the tree uses its cell.
QStringList TExpressionParser::ReferencedVariables() const {
    QStringList names;
    if (!FNode)
        return names;
    for (const auto& variable : FVariables.Entries())
        if (FNode->IsUsed(variable.value))
            names.append(variable.name);
    return names;
}

// Defined names are found first. The resolver is asked only about names that are unknown and
// valid. A value it returns is validated, so a non-finite value raises, and then stored; the next
// look-up for the same name finds it without asking again.
const long double* TExpressionParser::VariableCell(QStringView name) {
    if (const auto* variable = FVariables.Find(name))
        return variable->value;
    if (!FResolver)
        return nullptr;
    const QString text = name.toString();
    long double value = 0;
    if (!ExpressionText::IsValidName(text) || !FResolver(text, value))
        return nullptr;
    ValidateVariable(text, value);
    return AddVariable(text, value);
}

TOneParamFunc TExpressionParser::OneParamFunction(QStringView name) const {
    const auto* entry = FOneParamFuncs.Find(name);
    return entry ? entry->value : nullptr;
}

TTwoParamFunc TExpressionParser::TwoParamFunction(QStringView name) const {
    const auto* entry = FTwoParamFuncs.Find(name);
    return entry ? entry->value : nullptr;
}

// The pointer refers to an entry in FNParamFuncs.
const TExpressionParser::NParamFunction*
TExpressionParser::NParamFunctionOf(QStringView name) const {
    const auto* entry = FNParamFuncs.Find(name);
    return entry ? &entry->value : nullptr;
}
