#pragma once

#include "logic/ExpressionText.h"

#include <QString>
#include <memory>

class TExpressionParser;
class TNode;

// Builds the parse tree of one normalised expression text for a TExpressionParser, whose
// variables and functions it looks up. The text splits at the loosest operator outside
// brackets (ExpressionText::FindOperator); operands and arguments are built recursively.
class ExpressionTreeBuilder {
public:
    ExpressionTreeBuilder(TExpressionParser& parser, const QString& text);

    // The tree of the whole text, or null when the text does not parse. Raises
    // EExpressionParserError for an operand or argument that does not parse and
    // EExpressionArithmeticFault for a number out of range.
    std::unique_ptr<TNode> Build();

private:
    std::unique_ptr<TNode> Build(TextSpan t, int depth);
    // An operand or argument of t, which must parse.
    std::unique_ptr<TNode> BuildOperand(TextSpan operand, TextSpan t, int depth);
    std::unique_ptr<TNode> BuildBinary(TextSpan t, int position, int depth);
    std::unique_ptr<TNode> BuildOneParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                             int depth);
    std::unique_ptr<TNode> BuildTwoParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                             int depth);
    std::unique_ptr<TNode> BuildNParamCall(TextSpan t, const ExpressionText::CallSyntax& call,
                                           int depth);
    [[nodiscard]] ExpressionText::CallSyntax ReadCall(TextSpan t) const;

    [[nodiscard]] QStringView View(TextSpan span) const;
    [[nodiscard]] QString Text(TextSpan span) const;

    TExpressionParser& FParser;
    const QString& FText;
};
