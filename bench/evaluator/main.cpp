// bench-evaluator: how many typical description expressions the evaluator parses and
// evaluates per second, the way the register logic uses it (a new evaluator with one variable
// per register for every evaluation) and in faster ways (binding only the variables a text
// uses, reusing a parsed tree). Prints figures; asserts nothing.
#include "logic/TExpressionParser.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Conditions naming registers, formulae, exponents.
const char* const expressions[] = {
    "MODE=2 & LEVEL>TEMP",
    "(VALUE-4000)/16000*100",
    "VALUE*0.1",
    "IF(UNIT=1, 2, IF(UNIT=2, 3, 0))",
    "VALUE/INTPOW(10,DECIMALS)",
    "!(ACCESS_LEVEL < 2) | SERVICE = 1",
    "AND(STATUS,4)=4",
    "DECIMALS-1",
    "MIN(MAX(VALUE,LOWER),UPPER)",
    "TRUE",
};
constexpr int expressionCount = sizeof expressions / sizeof expressions[0];

struct Register {
    QString name;
    long double value;
};

std::vector<Register> Registers(int count) {
    std::vector<Register> registers = {
        {"MODE", 2},         {"LEVEL", 120}, {"TEMP", 25},  {"UNIT", 2},  {"DECIMALS", 2},
        {"ACCESS_LEVEL", 1}, {"SERVICE", 0}, {"STATUS", 5}, {"LOWER", 0}, {"UPPER", 10000},
    };
    for (int i = int(registers.size()); i < count; ++i)
        registers.push_back(
            {QStringLiteral("REG%1").arg(i, 3, 10, QLatin1Char('0')), static_cast<long double>(i)});
    return registers;
}

double sink = 0; // keeps the results alive

// Runs batches of evaluations for about a second of processor time (the machine may be shared,
// so wall time would measure the neighbours too); returns evaluations per processor second.
double Measure(const std::function<long double(int)>& evaluate) {
    const std::clock_t start = std::clock();
    long long evaluations = 0;
    double elapsed = 0;
    do {
        for (int i = 0; i < 200; ++i)
            sink += double(evaluate(int(evaluations++ % expressionCount)));
        elapsed = double(std::clock() - start) / CLOCKS_PER_SEC;
    } while (elapsed < 1.0);
    return double(evaluations) / elapsed;
}

void Report(const char* scenario, double perSecond) {
    std::printf("%-62s %12.0f evaluations per CPU second\n", scenario, perSecond);
}

void DefineAll(TExpressionParser& parser, const std::vector<Register>& registers) {
    parser.CreateVar(QStringLiteral("TRUE"), 1);
    parser.CreateVar(QStringLiteral("FALSE"), 0);
    parser.CreateVar(QStringLiteral("VALUE"), 8000);
    for (const Register& r : registers)
        parser.CreateVar(r.name, r.value);
}

} // namespace

int main() {
    std::vector<QString> texts;
    for (const char* e : expressions)
        texts.push_back(QString::fromLatin1(e));

    for (const int count : {10, 50, 200}) {
        const std::vector<Register> registers = Registers(count);
        const QByteArray label = QStringLiteral("new evaluator, every one of %1 registers defined")
                                     .arg(count)
                                     .toLatin1();
        Report(label.constData(), Measure([&](int i) {
                   TExpressionParser parser;
                   parser.SetExpression(texts[i]);
                   DefineAll(parser, registers);
                   return parser.Evaluate();
               }));
    }

    const std::vector<Register> registers = Registers(200);
    Report("new evaluator, 200 registers, only used ones bound (resolver)", Measure([&](int i) {
               TExpressionParser parser;
               parser.CreateVar(QStringLiteral("TRUE"), 1);
               parser.CreateVar(QStringLiteral("FALSE"), 0);
               parser.CreateVar(QStringLiteral("VALUE"), 8000);
               parser.SetVariableResolver([&](const QString& name, long double& value) {
                   for (const Register& r : registers)
                       if (r.name == name) {
                           value = r.value;
                           return true;
                       }
                   return false;
               });
               parser.SetExpression(texts[i]);
               return parser.Evaluate();
           }));

    std::vector<std::unique_ptr<TExpressionParser>> parsed;
    for (const QString& text : texts) {
        parsed.push_back(std::make_unique<TExpressionParser>());
        DefineAll(*parsed.back(), registers);
        parsed.back()->SetExpression(text);
        parsed.back()->Evaluate();
    }
    long double value = 0;
    Report("parsed tree reused, VALUE re-assigned", Measure([&](int i) {
               parsed[i]->CreateVar(QStringLiteral("VALUE"), value += 1);
               return parsed[i]->Evaluate();
           }));

    std::printf("(checksum %g)\n", sink);
    return 0;
}
