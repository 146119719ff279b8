/*
 * Exercises TExpressionParser on its own, without registers or devices. The Evaluate helper builds
 * a fresh parser per call, creates the given variables, sets the text and evaluates, and two
 * tables pin down values and exact error reports. Later tests follow one parser across calls:
 * SetExpression and a new variable or function make it dirty so the next Evaluate parses again,
 * reassigning an existing variable does not, and constant folding, switchable with
 * SetOptimizationOn, moves work and faults to parse time. Caller-added functions, a variable
 * resolver and the limits on nesting and name length are covered last.
 */
#include "logic/TExpressionParser.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A name and value handed to CreateVar before the text is parsed.
struct Variable {
    const char* name;
    long double value;
};

// Variables are created before SetExpression so they exist when Evaluate parses; any error leaves
// as an exception.
long double Evaluate(const QString& expression, const std::vector<Variable>& variables = {}) {
    TExpressionParser parser;
    for (const Variable& variable : variables)
        parser.CreateVar(QString::fromLatin1(variable.name), variable.value);
    parser.SetExpression(expression);
    return parser.Evaluate();
}

// One expected value; exact equality is used, so only values the table comment allows belong here.
struct ValueCase {
    const char* expression;
    long double expected;
    std::vector<Variable> variables;
};

// Exact values: every one of them is representable or is the same rounding on both sides.
const std::vector<ValueCase> valueCases = {
    // Priorities, brackets and associativity.
    {"1+2*3", 7, {}},
    {"(1+2)*3", 9, {}},
    {"[1+2]*3", 9, {}},
    {"{1+2}*3", 9, {}},
    {"( 1 + 2 ) * 3", 9, {}},
    {"((2))", 2, {}},
    {"(1)+(2)", 3, {}},
    {"2^3^2", 64, {}},
    {"-2^2", -4, {}},
    {"2^-1", 0.5L, {}},
    {"10-4-3", 3, {}},
    {"12/3/2", 2, {}},
    {"-2+3", 1, {}},
    {"1 - -2", 3, {}},
    {"3*-2", -6, {}},
    {"1+-2", -1, {}},
    // % is the integer quotient, MOD the remainder.
    {"7 % 2", 3, {}},
    {"7.9 % 2.9", 3, {}},
    {"-7 % 2", -3, {}},
    {"MOD(7,2)", 1, {}},
    {"MOD(-7,2)", -1, {}},
    {"MOD(7,-2)", 1, {}},
    // Truth values and comparisons.
    {"!0", 1, {}},
    {"!5", 0, {}},
    {"!A = B", 1, {{"A", 0}, {"B", 5}}}, // !(A = B); (!A) = B would give 0
    {"!A & B", 0, {{"A", 0}, {"B", 0}}}, // (!A) & B; !(A & B) would give 1
    {"3 <> 4", 1, {}},
    {"3 <> 3", 0, {}},
    {"3 <= 3", 1, {}},
    {"4 <= 3", 0, {}},
    {"3 >= 4", 0, {}},
    {"3 >= 3", 1, {}},
    {"3 < 4", 1, {}},
    {"3 > 4", 0, {}},
    {"3 = 3", 1, {}},
    {"2 > 1 & 0", 0, {}},
    {"1 | 0 & 0", 1, {}},
    {"0 | 0", 0, {}},
    {"2 & 3", 1, {}},
    // AND and OR round halves to the even neighbour and combine 32 bits.
    {"AND(6,3)", 2, {}},
    {"OR(4.5,1)", 5, {}},
    {"OR(5.5,1)", 7, {}},
    {"AND(-1,4294967295)", -1, {}},
    {"OR(2147483648,0)", -2147483648.0L, {}},
    // IF evaluates every argument but returns one.
    {"IF(0,1/1,2)", 2, {}},
    {"IF(3,1,2)", 1, {}},
    {"IF(1,MIN(4,5),3)", 4, {}},
    // The library.
    {"ACOS(-1)", 3.141592L, {}},
    {"ACOS(1)", 0, {}},
    {"ACOS(2)", 999999, {}},
    {"ACOS(-1.5)", 999999, {}},
    {"CEIL(-2.5)", -2, {}},
    {"CEIL(2.5)", 3, {}},
    {"CEIL(2)", 2, {}},
    {"FLOOR(-2.5)", -3, {}},
    {"FLOOR(2.5)", 2, {}},
    {"TRUNC(-2.7)", -2, {}},
    {"TRUNC(2.7)", 2, {}},
    {"SQR(3)", 9, {}},
    {"SQRT(16)", 4, {}},
    {"SQRT (16)", 4, {}},
    {"ABS(-2.5)", 2.5L, {}},
    {"SIGN(-3)", -1, {}},
    {"SIGN(0)", 0, {}},
    {"SIGN(0.1)", 1, {}},
    {"MIN(1,2)", 1, {}},
    {"MAX(1,2)", 2, {}},
    {"MIN((1),(2))", 1, {}},
    {"POW(2,10)", 1024, {}},
    {"POW(4,0.5)", 2, {}},
    {"INTPOW(2,3.9)", 8, {}},
    {"INTPOW(2,-1)", 0.5L, {}},
    {"EXP(0)", 1, {}},
    {"LN(1)", 0, {}},
    {"SIN(0)", 0, {}},
    {"COS(0)", 1, {}},
    {"TAN(0)", 0, {}},
    {"ATAN(0)", 0, {}},
    {"SINH(0)", 0, {}},
    {"COSH(0)", 1, {}},
    {"PI", 3.14159265358979L, {}},
    {"X+Y", 0, {}},
    // Numbers: no leading zero unless "0." follows; "." and E5 read as 0.
    {"0", 0, {}},
    {"0.5*2", 1, {}},
    {".5", 0.5L, {}},
    {"5.", 5, {}},
    {"+5", 5, {}},
    {"1.5E2", 150, {}},
    {"1.5E+2", 150, {}},
    {"1E3/1000", 1, {}},
    {"3+1E-3", 3 + 1E-3L, {}},
    {"2*1E-3", 2 * 1E-3L, {}},
    {".", 0, {}},
    {"E5", 0, {}},
    {"1E-5000", 0, {}},
    // The E of a name is no exponent: A1E-3 is A1E minus 3.
    {"A1E-3", 4, {{"A1E", 7}}},
    // Lower-case input and names in any letter case.
    {"sqrt(x)+pi", 2 + 3.14159265358979L, {{"X", 4}}},
    {"level*2", 6, {{"Level", 3}}},
    {"_a1+1", 2, {{"_A1", 1}}},
};

// A throwing case is turned into a failure and the loop goes on, so one bad case does not hide the
// rest.
TEST(TExpressionParser, EvaluatesTheExampleValues) {
    for (const ValueCase& c : valueCases) {
        SCOPED_TRACE(c.expression);
        try {
            EXPECT_EQ(Evaluate(QString::fromLatin1(c.expression), c.variables), c.expected);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// These results are not exact in long double, so they are compared as doubles within 1e-15;
// LOGN(2,8) is the base-2 logarithm of 8.
TEST(TExpressionParser, InexactFunctionsAgreeWithTheMathLibrary) {
    EXPECT_NEAR(double(Evaluate("ACOS(0)")), double(2 * std::atan(1.0L)), 1e-15);
    EXPECT_NEAR(double(Evaluate("ACOS(0.5)")), double(std::acos(0.5L)), 1e-15);
    EXPECT_NEAR(double(Evaluate("LOGN(2,8)")), 3, 1e-15);
    EXPECT_NEAR(double(Evaluate("LOG(1000)")), 3, 1e-15);
    EXPECT_NEAR(double(Evaluate("COTAN(1)")), double(1 / std::tan(1.0L)), 1e-15);
    EXPECT_NEAR(double(Evaluate("SINH(1)")), double(std::sinh(1.0L)), 1e-15);
    EXPECT_NEAR(double(Evaluate("COSH(1)")), double(std::cosh(1.0L)), 1e-15);
    // PI is the 15-digit decimal, not pi to full precision.
    EXPECT_NE(Evaluate("PI"), 3.141592653589793238462643383279502884L);
}

// The expected message, the sub-expression the parser was working on and the portion it blames.
// The table shows these may differ from the input: names upper-cased, { and [ read as (, or only a
// part of the text.
struct ErrorCase {
    const char* expression;
    const char* message;
    const char* subExpression;
    const char* invalidPortion;
    std::vector<Variable> variables;
};

// Arithmetic faults blame the failing operation, so 1+a/b blames a/b and 1+1E5000 blames 1E5000.
const std::vector<ErrorCase> errorCases = {
    {"", "Expression is empty.", "", "", {}},
    {"(1+2", "Missing bracket \")\" in expression (1+2.", "(1+2", "(1+2", {}},
    {"{a+2", "Missing bracket \")\" in expression (A+2.", "(A+2", "(A+2", {}},
    {"1+2)", "Bracket mismatch in expression 1+2) at index 4.", "1+2)", "1+2)", {}},
    {"a)+(b", "Bracket mismatch in expression A)+(B at index 2.", "A)+(B", "A)", {}},
    {"1+", "Syntax error in expression 1+", "1+", "1+", {}},
    {"05", "Syntax error in expression 05", "05", "05", {}},
    {"00.5", "Syntax error in expression 00.5", "00.5", "00.5", {}},
    {"1,5", "Syntax error in expression 1,5", "1,5", "1,5", {}},
    {"1E", "Syntax error in expression 1E", "1E", "1E", {}},
    {"1.5.2", "Syntax error in expression 1.5.2", "1.5.2", "1.5.2", {}},
    {"+", "Sub expression <> in <+> is not valid.", "+", "", {}},
    {"1+--2", "Syntax error in expression 1+--2", "1+--2", "1+--2", {}},
    {"1 < = 2", "Sub expression <> in <= 2> is not valid.", "= 2", "", {}},
    {"*1", "Sub expression <> in <*1> is not valid.", "*1", "", {}},
    {"A!B", "Syntax error in expression A!B", "A!B", "A!B", {{"A", 1}, {"B", 1}}},
    {"a != b", "Syntax error in expression a != b", "A != B", "A != B", {{"A", 1}, {"B", 1}}},
    {"unknown", "Syntax error in expression unknown", "UNKNOWN", "UNKNOWN", {}},
    {"unknown+1",
     "Sub expression <UNKNOWN> in <UNKNOWN+1> is not valid.",
     "UNKNOWN+1",
     "UNKNOWN",
     {}},
    {"MIN(1,2,3)", "Sub expression <1,2> in <MIN(1,2,3)> is not valid.", "MIN(1,2,3)", "1,2", {}},
    {"min(1)", "Syntax error in expression min(1)", "MIN(1)", "MIN(1)", {}},
    {"SQRT(1,2)", "Sub expression <1,2> in <SQRT(1,2)> is not valid.", "SQRT(1,2)", "1,2", {}},
    {"SQRT( )", "Sub expression < > in <SQRT( )> is not valid.", "SQRT( )", " ", {}},
    {"IF(1,2)", "Syntax error in expression IF(1,2)", "IF(1,2)", "IF(1,2)", {}},
    {"IF(1,2,3,4)",
     "Sub expression <3,4> in <IF(1,2,3,4)> is not valid.",
     "IF(1,2,3,4)",
     "3,4",
     {}},
    {"2*(3+)", "Sub expression <(3+)> in <2*(3+)> is not valid.", "2*(3+)", "(3+)", {}},
    {"NOSUCH(1)", "Syntax error in expression NOSUCH(1)", "NOSUCH(1)", "NOSUCH(1)", {}},
    // Arithmetic faults name the operation that failed.
    {"a/b", "Division by zero in expression a/b", "a/b", "a/b", {{"A", 1}, {"B", 0}}},
    {"1+a/b", "Division by zero in expression a/b", "1+a/b", "a/b", {{"A", 1}, {"B", 0}}},
    {"1/0", "Division by zero in expression 1/0", "1/0", "1/0", {}},
    {"7 % 0.5", "Division by zero in expression 7 % 0.5", "7 % 0.5", "7 % 0.5", {}},
    {"MOD(7,0)", "Division by zero in expression MOD(7,0)", "MOD(7,0)", "MOD(7,0)", {}},
    {"COTAN(0)", "Division by zero in expression COTAN(0)", "COTAN(0)", "COTAN(0)", {}},
    {"0^-1", "Division by zero in expression 0^-1", "0^-1", "0^-1", {}},
    {"INTPOW(0,-2)",
     "Division by zero in expression INTPOW(0,-2)",
     "INTPOW(0,-2)",
     "INTPOW(0,-2)",
     {}},
    {"LN(0)",
     "Logarithm of a number that is not positive in expression LN(0)",
     "LN(0)",
     "LN(0)",
     {}},
    {"LOG(-1)",
     "Logarithm of a number that is not positive in expression LOG(-1)",
     "LOG(-1)",
     "LOG(-1)",
     {}},
    {"LOGN(2,0)",
     "Logarithm of a number that is not positive in expression LOGN(2,0)",
     "LOGN(2,0)",
     "LOGN(2,0)",
     {}},
    {"LOGN(1,5)", "Logarithm to base 1 in expression LOGN(1,5)", "LOGN(1,5)", "LOGN(1,5)", {}},
    {"SQRT(-1)",
     "Square root of a negative number in expression SQRT(-1)",
     "SQRT(-1)",
     "SQRT(-1)",
     {}},
    {"(-8)^(1/3)",
     "Fractional power of a negative number in expression (-8)^(1/3)",
     "(-8)^(1/3)",
     "(-8)^(1/3)",
     {}},
    {"EXP(100000)", "Overflow in expression EXP(100000)", "EXP(100000)", "EXP(100000)", {}},
    {"2 * 1E4000*1E4000",
     "Overflow in expression 2 * 1E4000*1E4000",
     "2 * 1E4000*1E4000",
     "2 * 1E4000*1E4000",
     {}},
    {"1+1E5000", "Number out of range in expression 1E5000", "1+1E5000", "1E5000", {}},
    {"1E30 % 2", "Integer overflow in expression 1E30 % 2", "1E30 % 2", "1E30 % 2", {}},
    {"AND(1E19,1)", "Integer overflow in expression AND(1E19,1)", "AND(1E19,1)", "AND(1E19,1)", {}},
    {"(0-9223372036854775807-1) % -1",
     "Integer overflow in expression (0-9223372036854775807-1) % -1",
     "(0-9223372036854775807-1) % -1",
     "(0-9223372036854775807-1) % -1",
     {}},
};

// The test also requires what() to return the same text as GetMessage.
TEST(TExpressionParser, RaisesTheMessagesWithSubExpressionAndInvalidPortion) {
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.expression);
        try {
            const long double value = Evaluate(QString::fromLatin1(c.expression), c.variables);
            ADD_FAILURE() << "evaluated to " << value;
        } catch (const EExpressionParserError& error) {
            EXPECT_EQ(error.GetMessage(), QString::fromLatin1(c.message));
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.GetSubExpression(), QString::fromLatin1(c.subExpression));
            EXPECT_EQ(error.GetInvalidPortionOfExpression(), QString::fromLatin1(c.invalidPortion));
        }
    }
}

// The smallest 64-bit integer is built as 0-9223372036854775807-1; MOD of it by -1 gives 0, while
// the % quotient of the same pair is an integer overflow in errorCases.
TEST(TExpressionParser, SmallestIntegerModuloMinusOneIsZero) {
    EXPECT_EQ(Evaluate("MOD(0-9223372036854775807-1,-1)"), 0);
}

// A 256-character name is one past the limit; the blamed portion is its first 255 characters.
TEST(TExpressionParser, FunctionNamesOfMoreThan255CharactersAreRefused) {
    const QString name(256, QLatin1Char('F'));
    const QString text = name + QStringLiteral("(1)");
    try {
        Evaluate(text);
        ADD_FAILURE() << "parsed";
    } catch (const EExpressionParserError& error) {
        EXPECT_EQ(error.GetMessage(), QStringLiteral("Function name in ") + text +
                                          QStringLiteral(" is too long. Maximum possible name "
                                                         "length is 255."));
        EXPECT_EQ(error.GetSubExpression(), text);
        EXPECT_EQ(error.GetInvalidPortionOfExpression(), text.left(255));
    }
}

// fits wraps 1 in depth levels of -( ), so its sign flips depth times: an even depth gives 1.
// chain has depth operators but no nesting and must still evaluate to depth + 1. deeper adds one
// level, and the expected message states 1000, so the test assumes MaxNestingDepth is 1000.
TEST(TExpressionParser, NestingBeyondTheLimitFailsInsteadOfOverflowingTheStack) {
    const int depth = TExpressionParser::MaxNestingDepth;
    QString fits = QString(QStringLiteral("-(")).repeated(depth) + QLatin1Char('1') +
                   QString(depth, QLatin1Char(')'));
    EXPECT_EQ(Evaluate(fits), depth % 2 ? -1 : 1);
    QString chain = QStringLiteral("1") + QStringLiteral("+1").repeated(depth);
    EXPECT_EQ(Evaluate(chain), depth + 1);
    const QString deeper = QStringLiteral("-(") + fits + QLatin1Char(')');
    try {
        Evaluate(deeper);
        ADD_FAILURE() << "parsed";
    } catch (const EExpressionParserError& error) {
        EXPECT_EQ(error.GetMessage(), QStringLiteral("Expression ") + deeper +
                                          QStringLiteral(" is nested too deeply. Maximum "
                                                         "nesting depth is 1000."));
    }
}

struct NameCase {
    QString name;
    QString message;
    QString invalidPortion;
};

// Names starting with a digit, holding a space or hyphen, empty, or longer than 255 characters are
// refused, and the error reports the name as both sub-expression and, shortened to 255 characters
// where too long, invalid portion.
TEST(TExpressionParser, CreateVarValidatesNamesAndValues) {
    const QString longName(256, QLatin1Char('A'));
    const std::vector<NameCase> cases = {
        {QStringLiteral("1A"), QStringLiteral("1A is not a valid variable name."),
         QStringLiteral("1A")},
        {QStringLiteral("A B"), QStringLiteral("A B is not a valid variable name."),
         QStringLiteral("A B")},
        {QStringLiteral("A-B"), QStringLiteral("A-B is not a valid variable name."),
         QStringLiteral("A-B")},
        {QString(), QStringLiteral(" is not a valid variable name."), QString()},
        {longName,
         longName +
             QStringLiteral(" is too long. Maximum variable or function name length is 255."),
         longName.left(255)},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TExpressionParser parser;
        try {
            parser.CreateVar(c.name, 1);
            ADD_FAILURE() << "created";
        } catch (const EExpressionParserError& error) {
            EXPECT_EQ(error.GetMessage(), c.message);
            EXPECT_EQ(error.GetSubExpression(), c.name);
            EXPECT_EQ(error.GetInvalidPortionOfExpression(), c.invalidPortion);
        }
    }
    // 255 characters is the longest accepted name, and it matches the same name written in lower
    // case.
    TExpressionParser parser;
    parser.CreateVar(QString(255, QLatin1Char('A')), 2);
    parser.SetExpression(QString(255, QLatin1Char('a')) + QStringLiteral("*3"));
    EXPECT_EQ(parser.Evaluate(), 6);

    // A failed CreateVar changes nothing: no infinity or NaN gets into a cell.
    parser.CreateVar(QStringLiteral("V"), 1);
    // Infinities and NaN are refused both when reassigning the existing V and when creating W.
    for (const long double bad : {HUGE_VALL, -HUGE_VALL, std::nanl("")}) {
        EXPECT_THROW(parser.CreateVar(QStringLiteral("V"), bad), EExpressionParserError);
        EXPECT_THROW(parser.CreateVar(QStringLiteral("W"), bad), EExpressionParserError);
    }
    // V still holds 1 and W was never created, so evaluating W fails.
    parser.SetExpression(QStringLiteral("V"));
    EXPECT_EQ(parser.Evaluate(), 1);
    parser.SetExpression(QStringLiteral("W"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
}

// After SetExpression the parser is dirty until Evaluate parses; assigning an existing variable
// only changes the value the tree reads.
TEST(TExpressionParser, ReassigningAVariableReevaluatesWithoutReparsing) {
    TExpressionParser parser;
    parser.CreateVar(QStringLiteral("A"), 1);
    parser.SetExpression(QStringLiteral("A*2"));
    EXPECT_TRUE(parser.IsDirty());
    EXPECT_EQ(parser.Evaluate(), 2);
    EXPECT_FALSE(parser.IsDirty());
    parser.CreateVar(QStringLiteral("a"), 5); // existing, in another letter case
    EXPECT_FALSE(parser.IsDirty());
    EXPECT_EQ(parser.Evaluate(), 10);
    // A new variable or function makes the next evaluation parse again.
    parser.CreateVar(QStringLiteral("B"), 0);
    EXPECT_TRUE(parser.IsDirty());
    EXPECT_EQ(parser.Evaluate(), 10);
    // Setting even the same text again marks the parser dirty.
    parser.SetExpression(QStringLiteral("A*2"));
    EXPECT_TRUE(parser.IsDirty());
}

// LEVEL is unknown, so parsing fails, the parser stays dirty and no variables are referenced; once
// LEVEL exists the same text parses and gives 4 + 1 = 5.
TEST(TExpressionParser, AFailedParseLeavesNoTreeAndParsesAgainNextTime) {
    TExpressionParser parser;
    parser.SetExpression(QStringLiteral("LEVEL+1"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    EXPECT_TRUE(parser.IsDirty());
    EXPECT_TRUE(parser.ReferencedVariables().isEmpty());
    parser.CreateVar(QStringLiteral("LEVEL"), 4);
    EXPECT_EQ(parser.Evaluate(), 5);
    EXPECT_EQ(parser.ReferencedVariables(), QStringList{QStringLiteral("LEVEL")});

    // An arithmetic fault at evaluation keeps the tree: other values evaluate.
    parser.CreateVar(QStringLiteral("D"), 0);
    parser.SetExpression(QStringLiteral("LEVEL/D"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    EXPECT_FALSE(parser.IsDirty());
    // The tree of LEVEL/D survived the division by zero, so after D becomes 2 it gives 4 / 2 = 2
    // without a new parse.
    parser.CreateVar(QStringLiteral("D"), 2);
    EXPECT_EQ(parser.Evaluate(), 2);
}

// With folding on, 1/0 is computed while parsing, so Parse throws and the parser stays dirty; with
// folding off the tree is built and the fault waits for Evaluate.
TEST(TExpressionParser, ConstantFoldingMovesArithmeticFaultsToParsing) {
    TExpressionParser parser;
    parser.SetExpression(QStringLiteral("1/0"));
    EXPECT_THROW(parser.Parse(), EExpressionParserError);
    EXPECT_TRUE(parser.IsDirty());

    parser.SetOptimizationOn(false);
    parser.Parse();
    EXPECT_FALSE(parser.IsDirty());
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
}

// RND(10) with a constant argument is folded, so one integer in [0, 10) is drawn at parse time and
// every later Evaluate repeats it.
TEST(TExpressionParser, RandomFunctionsDrawFromTheRangeAndFoldWhenConstant) {
    TExpressionParser parser;
    parser.SetExpression(QStringLiteral("RND(10)"));
    const long double drawn = parser.Evaluate();
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 10);
    EXPECT_EQ(drawn, std::trunc(drawn));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(parser.Evaluate(), drawn); // drawn once, when the text was parsed

    // A variable argument keeps the call out of folding; each result is only checked to lie in [0,
    // 1).
    parser.CreateVar(QStringLiteral("A"), 1);
    parser.SetExpression(QStringLiteral("RANDOM(A)"));
    for (int i = 0; i < 20; ++i) {
        const long double value = parser.Evaluate();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 1);
    }
}

// Log of the arguments Record sees, in call order, for the order-of-evaluation test.
std::vector<long double> recorded;
long double Record(long double x) {
    recorded.push_back(x);
    return x;
}
long double Twice(long double x) {
    return 2 * x;
}
long double Difference(long double x, long double y) {
    return x - y;
}
// An N-parameter function gets its arguments as an array and their count.
long double Sum(const long double* values, int count) {
    long double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum;
}
// Returns infinity so the test can see that a caller-added function's result is checked for
// overflow.
long double Infinite(long double) {
    return HUGE_VALL;
}

// With folding off every operand is evaluated left to right: IF evaluates both branches and & and
// | both sides. IF(0,1,2) = 2, 0 & 3 = 0 and 1 | 4 = 1 give 3, and the calls log 0, 1, 2, 0, 3, 1,
// 4.
TEST(TExpressionParser, EvaluatesEveryOperandInOrderWithoutShortCircuit) {
    TExpressionParser parser;
    parser.SetOptimizationOn(false);
    parser.CreateOneParamFunc(QStringLiteral("REC"), Record);
    parser.SetExpression(QStringLiteral("IF(REC(0), REC(1), REC(2)) + (REC(0) & REC(3)) + "
                                        "(REC(1) | REC(4))"));
    recorded.clear();
    EXPECT_EQ(parser.Evaluate(), 3);
    EXPECT_EQ(recorded, (std::vector<long double>{0, 1, 2, 0, 3, 1, 4}));
}

// Names match in any letter case, so twice(3) calls Twice. SUM4(1,(2),MIN(3,0),4) is 1 + 2 + 0 + 4
// = 7, and IF(4) now calls Twice, giving 8.
TEST(TExpressionParser, CallersAddFunctionsOfEveryFamily) {
    TExpressionParser parser;
    parser.CreateOneParamFunc(QStringLiteral("Twice"), Twice);
    parser.CreateTwoParamFunc(QStringLiteral("DIFF"), Difference);
    parser.CreateNParamFunc(QStringLiteral("SUM4"), Sum, 4);
    parser.CreateNParamFunc(QStringLiteral("PAIR"), Sum, 2); // two are never recognised
    parser.CreateOneParamFunc(QStringLiteral("INF"), Infinite);
    parser.CreateOneParamFunc(QStringLiteral("IF"), Twice); // IF is an N-parameter function
    const std::vector<ValueCase> cases = {
        {"twice(3)", 6, {}},       {"DIFF(10, DIFF(3,1))", 8, {}},
        {"SUM4(1,2,3,4)", 10, {}}, {"SUM4(1,(2),MIN(3,0),4)", 7, {}},
        {"IF(4)", 8, {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.expression);
        parser.SetExpression(QString::fromLatin1(c.expression));
        EXPECT_EQ(parser.Evaluate(), c.expected);
    }
    // The one-parameter family is tried first, so IF now takes a single argument.
    parser.SetExpression(QStringLiteral("IF(1,2,3)"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    parser.SetExpression(QStringLiteral("PAIR(1,2)"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    parser.SetExpression(QStringLiteral("SUM4(1,2,3)"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    // The overflow message names only INF(1), the call whose result was infinite, not the whole
    // text.
    parser.SetExpression(QStringLiteral("1+INF(1)"));
    try {
        parser.Evaluate();
        ADD_FAILURE() << "evaluated";
    } catch (const EExpressionParserError& error) {
        EXPECT_EQ(error.GetMessage(), QStringLiteral("Overflow in expression INF(1)"));
    }
}

// A name taken in any family and in any letter case is refused, and the message keeps the caller's
// spelling. A fresh parser already has the default functions, so calling CreateDefaultFuncs again
// fails, SQR being the first clash reported.
TEST(TExpressionParser, FunctionCreationValidatesNames) {
    struct Case {
        std::function<void(TExpressionParser&)> create;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[](TExpressionParser& p) { p.CreateOneParamFunc(QStringLiteral("sqrt"), Twice); },
         "Function sqrt already exists."},
        {[](TExpressionParser& p) { p.CreateOneParamFunc(QStringLiteral("MIN"), Twice); },
         "Function MIN already exists."},
        {[](TExpressionParser& p) { p.CreateTwoParamFunc(QStringLiteral("SQR"), Difference); },
         "Function SQR already exists."},
        {[](TExpressionParser& p) { p.CreateNParamFunc(QStringLiteral("IF"), Sum, 3); },
         "Function IF already exists."},
        {[](TExpressionParser& p) { p.CreateNParamFunc(QStringLiteral("Max"), Sum, 3); },
         "Function Max already exists."},
        {[](TExpressionParser& p) { p.CreateOneParamFunc(QStringLiteral("9X"), Twice); },
         "9X is not a valid function name."},
        {[](TExpressionParser& p) { p.CreateTwoParamFunc(QStringLiteral("A.B"), Difference); },
         "A.B is not a valid function name."},
        {[](TExpressionParser& p) { p.CreateDefaultFuncs(); }, "Function SQR already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TExpressionParser parser;
        try {
            c.create(parser);
            ADD_FAILURE() << "created";
        } catch (const EExpressionParserError& error) {
            EXPECT_EQ(error.GetMessage(), QString::fromLatin1(c.message));
        }
    }
    // Function names share the variables' 255-character limit and its message.
    TExpressionParser parser;
    const QString longName(256, QLatin1Char('F'));
    try {
        parser.CreateOneParamFunc(longName, Twice);
        ADD_FAILURE() << "created";
    } catch (const EExpressionParserError& error) {
        EXPECT_EQ(error.GetMessage(),
                  longName + QStringLiteral(
                                 " is too long. Maximum variable or function name length is 255."));
        EXPECT_EQ(error.GetInvalidPortionOfExpression(), longName.left(255));
    }
}

// MODE and LEVEL resolve to their lengths, 4 and 5: mode=4 gives 1, level>pi gives 1, MODE+SQRT(4)
// gives 6, and & of nonzero values gives 1.
TEST(TExpressionParser, ResolverBindsOnlyTheVariablesATextUses) {
    TExpressionParser parser;
    QStringList asked;
    parser.SetVariableResolver([&](const QString& name, long double& value) {
        asked.append(name);
        if (name == QLatin1String("LEVEL") || name == QLatin1String("MODE")) {
            value = name.size();
            return true;
        }
        return false;
    });
    parser.SetExpression(QStringLiteral("mode=4 & level>pi & MODE+SQRT(4)"));
    EXPECT_EQ(parser.Evaluate(), 1);
    // The resolver is asked once per unknown name, in order of first use, and never for PI, which
    // is already defined.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("MODE"), QStringLiteral("LEVEL")}));
    // PI is listed too, and the list comes out as LEVEL, MODE, PI, not in the text's order.
    EXPECT_EQ(parser.ReferencedVariables(),
              (QStringList{QStringLiteral("LEVEL"), QStringLiteral("MODE"), QStringLiteral("PI")}));
    // Bound variables are cells like any other: a new value needs no new parse.
    parser.CreateVar(QStringLiteral("MODE"), 3);
    // With MODE at 3, mode=4 is false, so the whole & gives 0.
    EXPECT_FALSE(parser.IsDirty());
    EXPECT_EQ(parser.Evaluate(), 0);

    // The resolver declines OTHER, so it is asked and the evaluation still fails.
    parser.SetExpression(QStringLiteral("OTHER"));
    EXPECT_THROW(parser.Evaluate(), EExpressionParserError);
    EXPECT_EQ(asked.last(), QStringLiteral("OTHER"));
}

} // namespace
