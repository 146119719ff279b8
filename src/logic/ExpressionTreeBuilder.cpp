/*
 * Builds a node tree from an expression text by recursive descent over spans of one stored text.
 * Build trims each span and strips its outer brackets. It then tries the span in turn as a number,
 * a parser variable, a prefix operator, a one-parameter call, a binary split at the position from
 * ExpressionText::FindOperator, a two-parameter call and an n-parameter call. Every span indexes
 * FText, which is held by reference, so the text must outlive the builder. Operands go through
 * BuildOperand, which adds one level of depth and turns a null sub-tree into an error, so only the
 * top-level Build can return null.
 */
#include "logic/ExpressionTreeBuilder.h"

#include "logic/EExpressionArithmeticFault.h"
#include "logic/EExpressionParserError.h"
#include "logic/ExpressionNodes.h"
#include "logic/TExpressionParser.h"

#include <QVarLengthArray>

namespace {

// Maps a leading character to its prefix function. Any other character gives null, and Build then
// goes on to the binary split at that same position 0.
TOneParamFunc UnaryOperator(QChar c) {
    switch (c.unicode()) {
    case '!':
        return ExpressionFunctions::LogicalNot;
    case '+':
        return ExpressionFunctions::Identity;
    case '-':
        return ExpressionFunctions::Negate;
    default:
        return nullptr;
    }
}

// Only the single-character operators; BuildBinary replaces this result for the two-character
// forms <>, <= and >=.
TTwoParamFunc BinaryOperator(QChar c) {
    switch (c.unicode()) {
    case '|':
        return ExpressionFunctions::LogicalOr;
    case '&':
        return ExpressionFunctions::LogicalAnd;
    case '=':
        return ExpressionFunctions::Equal;
    case '<':
        return ExpressionFunctions::Less;
    case '>':
        return ExpressionFunctions::Greater;
    case '+':
        return ExpressionFunctions::Add;
    case '-':
        return ExpressionFunctions::Subtract;
    case '*':
        return ExpressionFunctions::Multiply;
    case '/':
        return ExpressionFunctions::Divide;
    case '%':
        return ExpressionFunctions::IntegerQuotient;
    case '^':
        return ExpressionFunctions::Power;
    default:
        return nullptr; // "!" has no binary meaning
    }
}

} // namespace

ExpressionTreeBuilder::ExpressionTreeBuilder(TExpressionParser& parser, const QString& text)
    : FParser(parser), FText(text) {}

// A non-owning view into FText, valid only while FText is alive and unchanged; the tree-building
// methods pass these views around instead of copies.
QStringView ExpressionTreeBuilder::View(TextSpan span) const {
    return QStringView(FText).mid(span.begin, span.Length());
}

// An owning copy, used where the text goes into an exception.
QString ExpressionTreeBuilder::Text(TextSpan span) const {
    return FText.mid(span.begin, span.Length());
}

std::unique_ptr<TNode> ExpressionTreeBuilder::Build() {
    // Depth starts at 0, and the span covers the whole text.
    return Build({0, int(FText.size())}, 0);
}

std::unique_ptr<TNode> ExpressionTreeBuilder::Build(TextSpan t, int depth) {
    // Each operand or argument level adds one to depth, so this bounds the recursion before any
    // work is done on the span.
    if (depth > TExpressionParser::MaxNestingDepth)
        throw EExpressionParserError(QStringLiteral("Expression ") + FText +
                                         QStringLiteral(" is nested too deeply. Maximum nesting "
                                                        "depth is ") +
                                         QString::number(TExpressionParser::MaxNestingDepth) +
                                         QLatin1Char('.'),
                                     FText, Text(t));
    // Trimming comes first, so blanks around a bracketed span do not hide its outer brackets.
    t = ExpressionText::Trimmed(FText, t);
    t = ExpressionText::StripOuterBrackets(FText, t);
    const QStringView text = View(t);

    long double number = 0;
    // The number form is tried before all others, so a text that reads as a number never becomes a
    // variable or a call. A number out of range throws instead of falling through to the other
    // forms.
    switch (ExpressionText::ReadNumber(text, number)) {
    case ExpressionText::NumberReading::Number:
        return std::make_unique<TBasicNode>(number);
    case ExpressionText::NumberReading::OutOfRange:
        throw EExpressionArithmeticFault(QStringLiteral("Number out of range"), t);
    case ExpressionText::NumberReading::NotANumber:
        break;
    }
    // The node receives the pointer to the parser's cell, not the value currently in it.
    if (const long double* cell = FParser.VariableCell(text))
        return std::make_unique<TVarNode>(cell);

    // Negative when no operator lies outside brackets; 0 when the span starts with one, as in
    // "-x", which becomes Negate of the operand "x" starting at t.begin + 1.
    const int position = ExpressionText::FindOperator(text);
    if (position == 0)
        if (const TOneParamFunc unary = UnaryOperator(text[0]))
            return std::make_unique<TOneParamNode>(BuildOperand({t.begin + 1, t.end}, t, depth),
                                                   unary, t);

    // The call syntax is read once, when the first call form is tried.
    bool callRead = false;
    ExpressionText::CallSyntax call;
    // ReadCall can throw for an over-long name, so it runs only when a call form is actually
    // tried; its result is then shared by the up to three call forms below.
    const auto Call = [&]() -> const ExpressionText::CallSyntax& {
        if (!callRead) {
            call = ReadCall(t);
            callRead = true;
        }
        return call;
    };

    // With no operator outside brackets, a name known as a one-parameter function wins over the
    // other call kinds, and its whole argument text, commas included, becomes the single operand.
    if (position < 0)
        if (auto node = BuildOneParamCall(t, Call(), depth))
            return node;
    // Once an operator is found, the two-parameter call form is never tried: if BuildBinary
    // declines, control goes straight to the n-parameter form.
    if (position >= 0) {
        if (auto node = BuildBinary(t, position, depth))
            return node;
    } else if (auto node = BuildTwoParamCall(t, Call(), depth)) {
        return node;
    }
    // This is the last form, and its null is passed up unchanged, meaning that no form accepted
    // the span.
    return BuildNParamCall(t, Call(), depth);
}

std::unique_ptr<TNode> ExpressionTreeBuilder::BuildOperand(TextSpan operand, TextSpan t,
                                                           int depth) {
    // One level deeper for every operand, which is what the depth limit in Build counts.
    auto node = Build(operand, depth + 1);
    // A null sub-tree is turned into an error naming both the operand and its enclosing span, so a
    // bad operand never makes the whole Build return null.
    if (!node)
        throw EExpressionParserError(QStringLiteral("Sub expression <") + Text(operand) +
                                         QStringLiteral("> in <") + Text(t) +
                                         QStringLiteral("> is not valid."),
                                     Text(t), Text(operand));
    return node;
}

std::unique_ptr<TNode> ExpressionTreeBuilder::BuildBinary(TextSpan t, int position, int depth) {
    const QStringView text = View(t);
    const QChar c = text[position];
    // At the end of the span, next is a null QChar, which matches no second operator character.
    const QChar next = position + 1 < text.size() ? text[position + 1] : QChar();
    TTwoParamFunc function = BinaryOperator(c);
    int operatorLength = 1;
    // Example "a<>b": the operator is at position 1, the function is NotEqual, the length is 2,
    // and the right operand starts after both characters at "b".
    if (c == QLatin1Char('<') && next == QLatin1Char('>')) {
        function = ExpressionFunctions::NotEqual;
        operatorLength = 2;
    } else if (c == QLatin1Char('<') && next == QLatin1Char('=')) {
        function = ExpressionFunctions::LessOrEqual;
        operatorLength = 2;
    } else if (c == QLatin1Char('>') && next == QLatin1Char('=')) {
        function = ExpressionFunctions::GreaterOrEqual;
        operatorLength = 2;
    }
    // For example '!', which has no binary meaning; the null lets Build try the n-parameter call
    // instead.
    if (!function)
        return nullptr;
    const TextSpan left{t.begin, t.begin + position};
    const TextSpan right{t.begin + position + operatorLength, t.end};
    // Comparisons need a non-empty operand on both sides. For the other operators, only an
    // operator that ends the span is declined here, and an empty left operand goes on to
    // BuildOperand.
    if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
        if (left.IsEmpty() || right.IsEmpty())
            return nullptr;
    } else if (position == text.size() - 1) {
        return nullptr;
    }
    // The left operand is built first, so when both sides are invalid the error names the left
    // one.
    auto leftNode = BuildOperand(left, t, depth);
    auto rightNode = BuildOperand(right, t, depth);
    return std::make_unique<TTwoParamNode>(std::move(leftNode), std::move(rightNode), function, t);
}

ExpressionText::CallSyntax ExpressionTreeBuilder::ReadCall(TextSpan t) const {
    const ExpressionText::CallSyntax call = ExpressionText::ReadCall(View(t));
    // Length is checked only for a text that has the call form; the error's second text is the
    // first MaxNameLength characters of the span.
    if (call.matches && call.nameLength > ExpressionText::MaxNameLength) {
        const QString text = Text(t);
        throw EExpressionParserError(QStringLiteral("Function name in ") + text +
                                         QStringLiteral(" is too long. Maximum possible name "
                                                        "length is ") +
                                         QString::number(ExpressionText::MaxNameLength) +
                                         QLatin1Char('.'),
                                     text, text.left(ExpressionText::MaxNameLength));
    }
    return call;
}

std::unique_ptr<TNode>
ExpressionTreeBuilder::BuildOneParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                         int depth) {
    if (!call.matches)
        return nullptr;
    // The name is the first nameLength characters of the span; argumentsBegin and argumentsEnd are
    // offsets from t.begin, hence the additions.
    const TOneParamFunc function =
        FParser.OneParamFunction(View({t.begin, t.begin + call.nameLength}));
    if (!function)
        return nullptr;
    return std::make_unique<TOneParamNode>(
        BuildOperand({t.begin + call.argumentsBegin, t.begin + call.argumentsEnd}, t, depth),
        function, t);
}

std::unique_ptr<TNode>
ExpressionTreeBuilder::BuildTwoParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                         int depth) {
    if (!call.matches)
        return nullptr;
    const TTwoParamFunc function =
        FParser.TwoParamFunction(View({t.begin, t.begin + call.nameLength}));
    if (!function)
        return nullptr;
    // FindArgumentCommas fills in absolute positions in FText, which is why they are used directly
    // as span ends.
    QVarLengthArray<int, 8> commas;
    ExpressionText::FindArgumentCommas(FText, t.begin + call.argumentsBegin,
                                       t.begin + call.argumentsEnd, commas);
    // Without a comma there are not two arguments; the null lets Build fall through to the
    // n-parameter form.
    if (commas.isEmpty())
        return nullptr;
    // The split is at the last comma: "f(a,b,c)" gives the left operand "a,b" and the right
    // operand "c", and that left operand must then parse on its own.
    auto left = BuildOperand({t.begin + call.argumentsBegin, commas.back()}, t, depth);
    auto right = BuildOperand({commas.back() + 1, t.begin + call.argumentsEnd}, t, depth);
    return std::make_unique<TTwoParamNode>(std::move(left), std::move(right), function, t);
}

std::unique_ptr<TNode>
ExpressionTreeBuilder::BuildNParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                       int depth) {
    if (!call.matches)
        return nullptr;
    const auto* function = FParser.NParamFunctionOf(View({t.begin, t.begin + call.nameLength}));
    // Functions of at most two parameters are declined here, since the one- and two-parameter
    // forms handle them.
    if (!function || function->count <= 2)
        return nullptr;
    QVarLengthArray<int, 8> commas;
    ExpressionText::FindArgumentCommas(FText, t.begin + call.argumentsBegin,
                                       t.begin + call.argumentsEnd, commas);
    // A function of count 3 needs at least 2 commas; with fewer, the text is not this call.
    if (commas.size() < function->count - 1)
        return nullptr;
    // The first n - 1 commas separate; any further comma stays in the last argument.
    std::vector<std::unique_ptr<TNode>> arguments;
    arguments.reserve(function->count);
    int begin = t.begin + call.argumentsBegin;
    // Example with count 3 and "g(a,b,c,d)": the arguments are "a", "b" and "c,d".
    for (int i = 0; i < function->count - 1; ++i) {
        arguments.push_back(BuildOperand({begin, commas[i]}, t, depth));
        begin = commas[i] + 1;
    }
    arguments.push_back(BuildOperand({begin, t.begin + call.argumentsEnd}, t, depth));
    return std::make_unique<TNParamNode>(std::move(arguments), function->function, t);
}
