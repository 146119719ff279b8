/*
 * Checks how statement trees render as text. A plain Statement, a plain Conditional and a null
 * pointer passed to RenderStatement all give an empty string, and an Expression gives its own
 * text. If and switch statements lay out their parts on new lines after a tab and render nested
 * statements in place, so an empty part leaves only its label.
 */
#include "description/Conditional.h"
#include "description/IfConditional.h"
#include "description/SwitchConditional.h"

#include <gtest/gtest.h>

namespace {
// Wraps UTF-8 text in an Expression, whose rendering is exactly that text.
StatementPtr Text(const char* text) {
    return std::make_shared<Expression>(QString::fromUtf8(text));
}
// A base Statement, which renders as nothing.
StatementPtr Plain() {
    return std::make_shared<Statement>();
}
} // namespace

TEST(StatementText, PlainStatementsRenderAsNothing) {
    EXPECT_EQ(Statement().ToText(), QString());
    EXPECT_EQ(Conditional().ToText(), QString());
    EXPECT_EQ(RenderStatement(nullptr), QString());
    EXPECT_EQ(Expression(QStringLiteral("VALUE*2")).ToText(), QStringLiteral("VALUE*2"));
}

TEST(StatementText, IfWithPlainElseEndsAfterTheBlank) {
    IfConditional statement(Expression(QStringLiteral("c")), Text("t"), Plain());
    // The Else branch is a plain Statement, so the string stops right after "ELSE ".
    EXPECT_EQ(statement.ToText(), QStringLiteral("\n IF c\n\t THEN t\n\t ELSE "));
}

TEST(StatementText, SwitchWithoutCasesShowsOnlyTheDefault) {
    SwitchConditional statement(Expression(QStringLiteral("MODE")), Text("d"), {});
    EXPECT_EQ(statement.ToText(), QStringLiteral("\n SWITCH MODE\n\t DEFAULT: d"));
}

TEST(StatementText, SwitchListsCasesInOrderAndNestsRecursively) {
    auto inner = std::make_shared<IfConditional>(Expression(QStringLiteral("A>1")),
                                                 std::make_shared<Conditional>(), Text("e"));
    // The default case is null and the nested If has a plain Conditional as its Then, so "DEFAULT:
    // " and "THEN " are followed by nothing.
    SwitchConditional statement(
        Expression(QStringLiteral("S")), nullptr,
        {Case(QStringLiteral("0"), Text("x")), Case(QStringLiteral("1"), inner)});
    EXPECT_EQ(statement.ToText(),
              QStringLiteral("\n SWITCH S\n\t CASE 0 : x\n\t CASE 1 : \n IF A>1\n\t THEN \n\t ELSE "
                             "e\n\t DEFAULT: "));
}
