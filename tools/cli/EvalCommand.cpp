// brevlo-cli eval EXPR [NAME=VALUE ...]: evaluates an expression as a description would, so an
// author can try a condition or formula before putting it in a file.
#include "CliCommand.h"
#include "CliSession.h"
#include "logic/TExpressionParser.h"

#include <QTextStream>
#include <charconv>

namespace {

// The shortest text that reads back as the same extended value.
QString AllSignificantDigits(long double value) {
    if (value == 0)
        value = 0; // no "-0": the sign of a zero means nothing to a description
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(result.ptr - text));
}

// VALUE is itself an expression without variables, so -5, 1E3 and 2^16-1 all do.
long double ConstantValue(const QString& text) {
    TExpressionParser parser;
    parser.SetExpression(text);
    return parser.Evaluate();
}

int Evaluate(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    const bool json = commandLine.Line().json;
    QTextStream& out = CliSession::Out();
    QTextStream& err = CliSession::Err();
    if (arguments.isEmpty())
        return commandLine.UsageError(QStringLiteral("give EXPR"));
    try {
        TExpressionParser parser;
        for (const QString& assignment : arguments.mid(1)) {
            const int equals = int(assignment.indexOf(QLatin1Char('=')));
            if (equals <= 0)
                return commandLine.UsageError(
                    QStringLiteral("\"%1\" is not NAME=VALUE").arg(assignment));
            parser.CreateVar(assignment.left(equals), ConstantValue(assignment.mid(equals + 1)));
        }
        parser.SetExpression(arguments.first());
        const long double value = parser.Evaluate();
        if (json)
            // The text keeps every digit; the number is what a JSON reader can hold.
            CliSession::PrintJson({{"ok", true},
                                   {"expression", arguments.first()},
                                   {"value", double(value)},
                                   {"text", AllSignificantDigits(value)}});
        else
            out << AllSignificantDigits(value) << Qt::endl;
        return 0;
    } catch (const EExpressionParserError& error) {
        err << error.GetMessage() << '\n'
            << "sub-expression: " << error.GetSubExpression() << '\n'
            << "invalid portion: " << error.GetInvalidPortionOfExpression() << Qt::endl;
        if (json)
            CliSession::PrintJson({{"ok", false},
                                   {"expression", arguments.first()},
                                   {"error", error.GetMessage()},
                                   {"subExpression", error.GetSubExpression()},
                                   {"invalidPortion", error.GetInvalidPortionOfExpression()}});
        return 1;
    }
}

const CliCommandRegistration registration({
    QStringLiteral("eval"),
    QStringLiteral("[--json] EXPR [NAME=VALUE ...]"),
    QStringLiteral("evaluate an expression of the description language with the given "
                   "variables; print its value, or the error with its sub-expression and "
                   "invalid portion"),
    [](CommandLine& commandLine) {
        commandLine.AcceptDashOperands();
        commandLine.AddOperand("EXPR", "The expression, such as MODE=2 & LEVEL>TEMP.", "EXPR");
        commandLine.AddOperand("NAME=VALUE", "A variable and its value (itself an expression).",
                               "[NAME=VALUE ...]");
    },
    Evaluate,
});

} // namespace
