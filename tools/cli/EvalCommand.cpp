// brevlo-cli eval EXPR [NAME=VALUE ...]: evaluates an expression as a description would, so an
// author can try a condition or formula before putting it in a file.
#include "CliCommand.h"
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

int Usage(QTextStream& err) {
    err << "usage: brevlo-cli eval EXPR [NAME=VALUE ...]\n";
    return 2;
}

// VALUE is itself an expression without variables, so -5, 1E3 and 2^16-1 all do.
long double ConstantValue(const QString& text) {
    TExpressionParser parser;
    parser.SetExpression(text);
    return parser.Evaluate();
}

int Evaluate(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.isEmpty())
        return Usage(err);
    try {
        TExpressionParser parser;
        for (const QString& assignment : arguments.mid(1)) {
            const int equals = int(assignment.indexOf(QLatin1Char('=')));
            if (equals <= 0) {
                err << "brevlo-cli eval: \"" << assignment << "\" is not NAME=VALUE\n";
                return Usage(err);
            }
            parser.CreateVar(assignment.left(equals), ConstantValue(assignment.mid(equals + 1)));
        }
        parser.SetExpression(arguments.first());
        out << AllSignificantDigits(parser.Evaluate()) << '\n';
        return 0;
    } catch (const EExpressionParserError& error) {
        err << error.GetMessage() << '\n'
            << "sub-expression: " << error.GetSubExpression() << '\n'
            << "invalid portion: " << error.GetInvalidPortionOfExpression() << '\n';
        return 1;
    }
}

const CliCommandRegistration registration({
    QStringLiteral("eval"),
    QStringLiteral("eval EXPR [NAME=VALUE ...]"),
    QStringLiteral("evaluate an expression of the description language with the given "
                   "variables; print its value, or the error with its sub-expression and "
                   "invalid portion"),
    Evaluate,
});

} // namespace
