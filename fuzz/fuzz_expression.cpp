// Any expression text gives a finite value or an EExpressionParserError, nothing else (no
// crash, no hang, no other exception), and constant folding never changes the outcome.
#include "logic/TExpressionParser.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct Outcome {
    bool evaluated = false;
    long double value = 0;
};

Outcome Run(const QString& text, bool optimize) {
    TExpressionParser parser;
    parser.SetOptimizationOn(optimize);
    // The variables the register logic defines, and registers with and without a value.
    parser.CreateVar(QStringLiteral("TRUE"), 1);
    parser.CreateVar(QStringLiteral("FALSE"), 0);
    parser.CreateVar(QStringLiteral("VALUE"), 1234);
    parser.CreateVar(QStringLiteral("A"), 10);
    parser.CreateVar(QStringLiteral("B"), 0);
    parser.CreateVar(QStringLiteral("LEVEL"), 9223372036854775807.0L);
    parser.SetExpression(text);
    Outcome outcome;
    try {
        outcome.value = parser.Evaluate();
        outcome.evaluated = true;
    } catch (const EExpressionParserError&) {
        return outcome;
    }
    if (!std::isfinite(outcome.value))
        std::abort();
    // The same tree with other values: still only values or errors.
    try {
        parser.CreateVar(QStringLiteral("B"), -3.5L);
        if (!std::isfinite(parser.Evaluate()))
            std::abort();
    } catch (const EExpressionParserError&) {
    }
    return outcome;
}

bool DrawsRandomNumbers(const QString& text) {
    return text.contains(QLatin1String("RND"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("RANDOM"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Outcome folded = Run(text, true);
    const Outcome plain = Run(text, false);
    if (!DrawsRandomNumbers(text) &&
        (folded.evaluated != plain.evaluated || !(folded.value == plain.value)))
        std::abort();
    return 0;
}
