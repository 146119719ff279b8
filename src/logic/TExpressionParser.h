#pragma once

#include "logic/EExpressionParserError.h"
#include "logic/ExpressionFunctions.h"
#include "logic/ExpressionNameList.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class EExpressionArithmeticFault;
class TNode;

// Turns an expression text of the description files into a parse tree and computes its value
// from named variables and a library of operators and functions, in extended precision.
//
// Typical use: create, CreateVar for each variable, SetExpression, Evaluate. The text is
// parsed on the first Evaluate after it or the variables and functions changed; giving an
// existing variable a new value does not reparse, since the tree refers to the variable's cell.
// Every failure raises EExpressionParserError; an arithmetic fault (division by zero, a
// logarithm outside its domain, an overflow) does too, so a value is always finite.
class TExpressionParser {
public:
    // Asked, while parsing, for a name that the text uses as a variable but that is not
    // defined. Returning true with a value defines the variable (as CreateVar would) and the
    // text refers to it; false leaves the name unknown (a syntax error). Lets a caller bind
    // only the variables a text uses; the names already defined (PI, X, Y and what the caller
    // created) are never asked for.
    using VariableResolver = std::function<bool(const QString& name, long double& value)>;

    // Texts nested deeper than this fail to parse instead of exhausting the stack.
    static constexpr int MaxNestingDepth = 1000;

    TExpressionParser();
    ~TExpressionParser();
    TExpressionParser(const TExpressionParser&) = delete;
    TExpressionParser& operator=(const TExpressionParser&) = delete;

    void SetExpression(const QString& expression);
    [[nodiscard]] const QString& GetExpression() const { return FExpression; }

    [[nodiscard]] bool GetOptimizationOn() const { return FOptimizationOn; }
    void SetOptimizationOn(bool on) { FOptimizationOn = on; }

    void CreateVar(const QString& name, long double value);
    void CreateOneParamFunc(const QString& name, TOneParamFunc function);
    void CreateTwoParamFunc(const QString& name, TTwoParamFunc function);
    void CreateNParamFunc(const QString& name, TNParamFunc function, int nParam);
    void CreateDefaultFuncs();
    void CreateDefaultVars();

    void Parse();
    long double Evaluate();
    void Optimize();
    void FreeParseTree();

    // True while the tree must be rebuilt before the next evaluation.
    [[nodiscard]] bool IsDirty() const { return FDirty; }

    void SetVariableResolver(VariableResolver resolver);
    // The names (as created) of the variables that the current parse tree refers to, in
    // the order of the variable list; empty without a tree.
    [[nodiscard]] QStringList ReferencedVariables() const;

private:
    friend class ExpressionTreeBuilder;

    struct NParamFunction {
        TNParamFunc function;
        int count;
    };

    // For the tree builder: the cell of a variable, asking the resolver for an unknown name.
    const long double* VariableCell(QStringView name);
    [[nodiscard]] TOneParamFunc OneParamFunction(QStringView name) const;
    [[nodiscard]] TTwoParamFunc TwoParamFunction(QStringView name) const;
    [[nodiscard]] const NParamFunction* NParamFunctionOf(QStringView name) const;

    void ValidateVariable(const QString& name, long double value) const;
    const long double* AddVariable(const QString& name, long double value);
    void ValidateFunctionName(const QString& name, bool checkNParam) const;
    [[nodiscard]] EExpressionParserError FaultError(const EExpressionArithmeticFault& fault) const;

    QString FExpression;
    QString FParsedExpression; // the text the current tree was built from
    std::unique_ptr<TNode> FNode;
    bool FDirty = true;
    bool FOptimizationOn = true;
    ExpressionNameList<long double*> FVariables;
    std::deque<long double> FCells; // a deque never moves its elements: nodes point into it
    ExpressionNameList<TOneParamFunc> FOneParamFuncs;
    ExpressionNameList<TTwoParamFunc> FTwoParamFuncs;
    ExpressionNameList<NParamFunction> FNParamFuncs;
    VariableResolver FResolver;
};
