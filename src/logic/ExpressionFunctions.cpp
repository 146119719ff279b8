/*
 * Implements the evaluator's operators and built-in functions on long double values, and the
 * default function tables. A function either returns a value or calls Fault, which throws
 * EExpressionArithmeticFault with a reason but no text position. The calling node adds the
 * position and also turns NaN or infinite results into faults. MOD, % and AND/OR first convert
 * through 64-bit integer helpers that fault outside that range.
 */
#include "logic/ExpressionFunctions.h"

#include "logic/EExpressionArithmeticFault.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Marked noreturn so a caller can fault in one branch and fall through to its result in the other.
[[noreturn]] void Fault(const char* reason) {
    throw EExpressionArithmeticFault(QString::fromLatin1(reason));
}

long double Truth(bool value) {
    return value ? 1.0L : 0.0L;
}

// Integer part as a 64-bit integer; a value beyond that range has none.
std::int64_t TruncatedInteger(long double x) {
    // The bounds are powers of two and exact in long double. The upper one is exclusive because
    // 2^63 itself does not fit in int64_t. The negated test also faults on NaN, for which both
    // comparisons are false.
    const long double whole = std::trunc(x);
    if (!(whole >= -0x1p63L && whole < 0x1p63L))
        Fault("Integer overflow");
    return static_cast<std::int64_t>(whole);
}

// Nearest integer, halves to the even neighbour, as a 64-bit integer.
std::int64_t RoundedInteger(long double x) {
    const long double whole = std::nearbyint(x);
    if (!(whole >= -0x1p63L && whole < 0x1p63L))
        Fault("Integer overflow");
    return static_cast<std::int64_t>(whole);
}

std::uint32_t Low32Bits(long double x) {
    // The 64-bit integer is cut to its low 32 bits: 4294967297 becomes 1, and -1 becomes
    // 0xFFFFFFFF.
    return static_cast<std::uint32_t>(RoundedInteger(x));
}

long double AsSigned32(std::uint32_t bits) {
    return static_cast<long double>(static_cast<std::int32_t>(bits));
}

// Uniform in [0, 1): 64 random bits fill the extended mantissa exactly.
long double UniformFraction() {
    // Static, so it is seeded once from random_device on first use, and RND and RANDOM draw from
    // one shared sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    return static_cast<long double>(generator()) * 0x1p-64L;
}

void RequirePositiveForLogarithm(long double x) {
    if (!(x > 0))
        Fault("Logarithm of a number that is not positive");
}

long double Sqr(long double x) {
    return x * x;
}
long double Sin(long double x) {
    return std::sin(x);
}
long double Cos(long double x) {
    return std::cos(x);
}
long double Tan(long double x) {
    return std::tan(x);
}

long double ArcCos(long double x) {
    // The description files were written against these exact values, so keep them.
    if (x == -1)
        return 3.141592L;
    if (x == 1)
        return 0;
    if (x < -1 || x > 1)
        return 999999;
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0L);
}

long double ArcTan(long double x) {
    return std::atan(x);
}
long double Sinh(long double x) {
    return (std::exp(x) - std::exp(-x)) * 0.5L;
}
long double Cosh(long double x) {
    return (std::exp(x) + std::exp(-x)) * 0.5L;
}

long double Cotan(long double x) {
    const long double tangent = std::tan(x);
    if (tangent == 0)
        Fault("Division by zero");
    return 1 / tangent;
}

long double Exp(long double x) {
    return std::exp(x);
}

long double Ln(long double x) {
    RequirePositiveForLogarithm(x);
    return std::log(x);
}

long double Log(long double x) {
    RequirePositiveForLogarithm(x);
    return std::log10(x);
}

long double Sqrt(long double x) {
    if (x < 0)
        Fault("Square root of a negative number");
    return std::sqrt(x);
}

long double Abs(long double x) {
    return std::fabs(x);
}
long double Sign(long double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
long double Trunc(long double x) {
    return std::trunc(x);
}

// Rounding up built on truncation: 2.5 truncates to 2 and the positive remainder gives 3, while
// -2.5 truncates to -2 and the remainder -0.5 leaves -2.
long double Ceil(long double x) {
    const long double whole = std::trunc(x);
    return x - whole > 0 ? whole + 1 : whole;
}

// Mirror of Ceil: -2.5 truncates to -2 with remainder -0.5, giving -3, while 2.5 gives 2.
long double Floor(long double x) {
    const long double whole = std::trunc(x);
    return x - whole >= 0 ? whole : whole - 1;
}

// RND(10.7) truncates to 10 and yields a whole number from 0 to 9, whereas RANDOM(10) yields any
// value in [0, 10).
long double Rnd(long double x) {
    return std::trunc(std::trunc(x) * UniformFraction());
}
long double Random(long double x) {
    return x * UniformFraction();
}

// The exponent is truncated before Power, so INTPOW(-8, 1.5) computes -8 to the power 1 instead of
// faulting as POW would.
long double IntPow(long double x, long double y) {
    return ExpressionFunctions::Power(x, std::trunc(y));
}

long double LogN(long double base, long double x) {
    RequirePositiveForLogarithm(base);
    RequirePositiveForLogarithm(x);
    // A base of 1 has logarithm 0, which the division below could not take. Example: LOGN(2, 8) is
    // ln 8 / ln 2 = 3.
    if (base == 1)
        Fault("Logarithm to base 1");
    return std::log(x) / std::log(base);
}

long double Min(long double x, long double y) {
    return x < y ? x : y;
}
long double Max(long double x, long double y) {
    return x > y ? x : y;
}

// Both arguments are truncated, and C++ % rounds toward zero, so the result takes the dividend's
// sign: MOD(-7.9, 3) is -7 % 3 = -1.
long double Mod(long double x, long double y) {
    const std::int64_t dividend = TruncatedInteger(x);
    const std::int64_t divisor = TruncatedInteger(y);
    if (divisor == 0)
        Fault("Division by zero");
    if (divisor == -1) // the smallest 64-bit number would overflow the division
        return 0;
    return static_cast<long double>(dividend % divisor);
}

// The result is read as signed: AND(4294967295, 1) gives 1, and OR(2147483648, 0) gives
// -2147483648.
long double BitAnd(long double x, long double y) {
    return AsSigned32(Low32Bits(x) & Low32Bits(y));
}
long double BitOr(long double x, long double y) {
    return AsSigned32(Low32Bits(x) | Low32Bits(y));
}

// The count is ignored because the table declares three arguments. Through TNParamNode, all three
// arguments are computed before the choice, so a fault in the branch not taken still ends the
// evaluation.
long double If(const long double* arguments, int) {
    return arguments[0] != 0 ? arguments[1] : arguments[2];
}

} // namespace

namespace ExpressionFunctions {

long double LogicalOr(long double x, long double y) {
    return Truth(x != 0 || y != 0);
}
long double LogicalAnd(long double x, long double y) {
    return Truth(x != 0 && y != 0);
}
long double LogicalNot(long double x) {
    return Truth(x == 0);
}
long double Equal(long double x, long double y) {
    return Truth(x == y);
}
long double NotEqual(long double x, long double y) {
    return Truth(x != y);
}
long double Less(long double x, long double y) {
    return Truth(x < y);
}
long double Greater(long double x, long double y) {
    return Truth(x > y);
}
long double LessOrEqual(long double x, long double y) {
    return Truth(x <= y);
}
long double GreaterOrEqual(long double x, long double y) {
    return Truth(x >= y);
}
long double Add(long double x, long double y) {
    return x + y;
}
long double Subtract(long double x, long double y) {
    return x - y;
}
long double Multiply(long double x, long double y) {
    return x * y;
}

long double Divide(long double x, long double y) {
    if (y == 0)
        Fault("Division by zero");
    return x / y;
}

// Truncates like MOD and then divides toward zero: 7.9 % 2 gives 3, and -7 % 2 gives -3.
long double IntegerQuotient(long double x, long double y) {
    const std::int64_t dividend = TruncatedInteger(x);
    const std::int64_t divisor = TruncatedInteger(y);
    if (divisor == 0)
        Fault("Division by zero");
    if (divisor == -1 && dividend == std::numeric_limits<std::int64_t>::min())
        Fault("Integer overflow");
    // NOLINTNEXTLINE(bugprone-integer-division): the whole-number quotient is what is asked for
    return static_cast<long double>(dividend / divisor);
}

// Only the cases with no real result are refused here. std::pow gives 1 for 0^0, and an overflow
// to infinity is caught by the calling node.
long double Power(long double x, long double y) {
    if (x == 0 && y < 0)
        Fault("Division by zero");
    if (x < 0 && y != std::trunc(y))
        Fault("Fractional power of a negative number");
    return std::pow(x, y);
}

long double Identity(long double x) {
    return x;
}
long double Negate(long double x) {
    return -x;
}

const std::vector<OneParamDefinition>& DefaultOneParamFunctions() {
    // A function-local static, built on first call and returned by reference, so every caller
    // reads the same table.
    static const std::vector<OneParamDefinition> functions = {
        {"SQR", Sqr},     {"SIN", Sin},   {"COS", Cos},     {"TAN", Tan},     {"ACOS", ArcCos},
        {"ATAN", ArcTan}, {"SINH", Sinh}, {"COSH", Cosh},   {"COTAN", Cotan}, {"EXP", Exp},
        {"LN", Ln},       {"LOG", Log},   {"SQRT", Sqrt},   {"ABS", Abs},     {"SIGN", Sign},
        {"TRUNC", Trunc}, {"CEIL", Ceil}, {"FLOOR", Floor}, {"RND", Rnd},     {"RANDOM", Random},
    };
    return functions;
}

const std::vector<TwoParamDefinition>& DefaultTwoParamFunctions() {
    static const std::vector<TwoParamDefinition> functions = {
        {"INTPOW", IntPow}, {"POW", Power}, {"LOGN", LogN},  {"MIN", Min},
        {"MAX", Max},       {"MOD", Mod},   {"AND", BitAnd}, {"OR", BitOr},
    };
    return functions;
}

const std::vector<NParamDefinition>& DefaultNParamFunctions() {
    static const std::vector<NParamDefinition> functions = {{"IF", If, 3}};
    return functions;
}

} // namespace ExpressionFunctions
