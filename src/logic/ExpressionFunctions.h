#pragma once

#include <vector>

// The evaluator's function types and its built-in library: the operators of the language and
// the default functions. All arithmetic is in extended precision. A function whose arguments
// have no finite result raises EExpressionArithmeticFault.
using TOneParamFunc = long double (*)(long double x);
using TTwoParamFunc = long double (*)(long double x, long double y);
using TNParamFunc = long double (*)(const long double* arguments, int count);

namespace ExpressionFunctions {

// Operators.
long double LogicalOr(long double x, long double y);
long double LogicalAnd(long double x, long double y);
long double LogicalNot(long double x);
long double Equal(long double x, long double y);
long double NotEqual(long double x, long double y);
long double Less(long double x, long double y);
long double Greater(long double x, long double y);
long double LessOrEqual(long double x, long double y);
long double GreaterOrEqual(long double x, long double y);
long double Add(long double x, long double y);
long double Subtract(long double x, long double y);
long double Multiply(long double x, long double y);
long double Divide(long double x, long double y);
long double IntegerQuotient(long double x, long double y); // the % operator
long double Power(long double x, long double y);           // the ^ operator
long double Identity(long double x);                       // unary +
long double Negate(long double x);                         // unary -

// The default functions in the order in which a new evaluator registers them: every
// one-parameter function, then the two-parameter ones, then IF.
struct OneParamDefinition {
    const char* name;
    TOneParamFunc function;
};
struct TwoParamDefinition {
    const char* name;
    TTwoParamFunc function;
};
struct NParamDefinition {
    const char* name;
    TNParamFunc function;
    int count;
};
const std::vector<OneParamDefinition>& DefaultOneParamFunctions();
const std::vector<TwoParamDefinition>& DefaultTwoParamFunctions();
const std::vector<NParamDefinition>& DefaultNParamFunctions();

// The default variables.
constexpr long double Pi = 3.14159265358979L; // the 15-digit decimal, not pi to full precision

} // namespace ExpressionFunctions
