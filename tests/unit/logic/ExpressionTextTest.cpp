/*
 * Checks ExpressionText::StripOuterBrackets against a literal reading of its rule. It first tries
 * every text of up to nine characters built from "(", ")", a space and A, then a set of named
 * examples. The reference removes one bracket pair at a time and trims spaces, and it takes the
 * inner span only when its brackets balance.
 */
#include "logic/ExpressionText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Outer brackets as the rule states them, one balance check per dropped pair.
TextSpan StripOuterBracketsLiterally(QStringView text, TextSpan span) {
    // inner keeps shrinking even past unbalanced pairs, but span follows it only when the inner
    // text balances; for "(A)+(B)" the inner "A)+(B" is unbalanced, so the whole text stays.
    TextSpan inner = span;
    bool takenOver = false;
    // Length above 2 keeps "()" unchanged, so an empty pair is never stripped.
    while (inner.Length() > 2 && text[inner.begin] == QLatin1Char('(') &&
           text[inner.end - 1] == QLatin1Char(')')) {
        inner = ExpressionText::Trimmed(text, {inner.begin + 1, inner.end - 1});
        if (ExpressionText::CheckBrackets(text.mid(inner.begin, inner.Length())).result ==
            ExpressionText::BracketCheck::Balanced) {
            span = inner;
            takenOver = true;
        }
    }
    // The result is trimmed again only when a pair was actually taken.
    return takenOver ? ExpressionText::Trimmed(text, span) : span;
}

TEST(ExpressionText, OuterBracketsAreStrippedAsTheRuleStatesForEveryShortText) {
    const QString alphabet = QStringLiteral("() A");
    // Counts in base 4, with digit i choosing character i, so length 9 alone covers 4^9 = 262144
    // texts.
    for (int length = 1; length <= 9; ++length) {
        QString text(length, QLatin1Char('('));
        std::vector<int> digits(length, 0);
        for (;;) {
            for (int i = 0; i < length; ++i)
                text[i] = alphabet[digits[i]];
            // Both functions receive the same trimmed span.
            const TextSpan whole = ExpressionText::Trimmed(text, {0, length});
            const TextSpan expected = StripOuterBracketsLiterally(text, whole);
            const TextSpan actual = ExpressionText::StripOuterBrackets(text, whole);
            ASSERT_TRUE(actual.begin == expected.begin && actual.end == expected.end)
                << text.toStdString();
            int i = 0;
            // Increments like an odometer: a carry past the last digit means every combination has
            // been tried.
            while (i < length && ++digits[i] == int(alphabet.size()))
                digits[i++] = 0;
            if (i == length)
                break;
        }
    }
}

TEST(ExpressionText, OuterBracketExamples) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"((A))", "A"}, {"(A)+(B)", "(A)+(B)"}, {"((A)+(B))", "(A)+(B)"}, {"( ( A ) )", "A"},
        {"()", "()"},   {"(A))", "(A))"},       {"((A) ) ", "A"},
    };
    // "((A) ) " loses its trailing and inner spaces along with both pairs, while the unbalanced
    // "(A))" stays as it is.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const TextSpan span = ExpressionText::StripOuterBrackets(
            text, ExpressionText::Trimmed(text, {0, int(text.size())}));
        EXPECT_EQ(text.mid(span.begin, span.Length()), QString::fromLatin1(c.stripped)) << c.text;
    }
}

} // namespace
