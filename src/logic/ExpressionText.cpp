#include "logic/ExpressionText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool IsNameStart(QChar c) {
    return IsLetter(c) || c == QLatin1Char('_');
}

bool IsNameCharacter(QChar c) {
    return IsNameStart(c) || IsDigit(c);
}

bool IsBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

int OperatorPriority(QChar c) {
    switch (c.unicode()) {
    case '|':
        return 1;
    case '&':
        return 2;
    case '!':
        return 3;
    case '=':
        return 4;
    case '<':
    case '>':
        return 5;
    case '+':
    case '-':
        return 7;
    case '*':
    case '/':
    case '%':
        return 9;
    case '^':
        return 12;
    default:
        return 0;
    }
}

// Numbers are read the same whatever the user's locale says the decimal separator is.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

namespace ExpressionText {

QString Normalized(const QString& expression) {
    QString s = expression;
    for (QChar& c : s) {
        switch (c.unicode()) {
        case '[':
        case '{':
            c = QLatin1Char('(');
            break;
        case ']':
        case '}':
            c = QLatin1Char(')');
            break;
        default:
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return s;
}

TextSpan Trimmed(QStringView text, TextSpan span) {
    while (span.begin < span.end && IsBlankOrControl(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && IsBlankOrControl(text[span.end - 1]))
        --span.end;
    return span;
}

BracketCheck CheckBrackets(QStringView text) {
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth < 0)
            return {BracketCheck::Mismatch, i + 1};
    }
    return {depth > 0 ? BracketCheck::MissingClose : BracketCheck::Balanced, 0};
}

TextSpan StripOuterBrackets(QStringView text, TextSpan span) {
    // The texts left after dropping one, two, ... enclosing bracket pairs; the innermost of
    // them that is balanced by itself replaces the text.
    QVarLengthArray<TextSpan, 8> layers;
    TextSpan inner = span;
    while (inner.Length() > 2 && text[inner.begin] == QLatin1Char('(') &&
           text[inner.end - 1] == QLatin1Char(')')) {
        inner = Trimmed(text, {inner.begin + 1, inner.end - 1});
        layers.append(inner);
    }
    // Checking each layer on its own would take quadratic time on deeply bracketed texts, so
    // the depth figures grow from the innermost layer outwards: a layer is balanced when its
    // depth ends at 0 and never falls below it.
    struct Depth {
        int total = 0;
        int lowest = 0; // lowest depth reached, counting the start
    };
    const auto DepthOf = [&](int begin, int end) {
        Depth depth;
        for (int i = begin; i < end; ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth.total;
            else if (text[i] == QLatin1Char(')'))
                depth.lowest = std::min(depth.lowest, --depth.total);
        }
        return depth;
    };
    Depth depth;
    for (int k = int(layers.size()) - 1; k >= 0; --k) {
        const TextSpan layer = layers[k];
        if (k == int(layers.size()) - 1) {
            depth = DepthOf(layer.begin, layer.end);
        } else {
            const TextSpan enclosed = layers[k + 1];
            const Depth left = DepthOf(layer.begin, enclosed.begin);
            const Depth right = DepthOf(enclosed.end, layer.end);
            depth.lowest = std::min(
                {left.lowest, left.total + depth.lowest, left.total + depth.total + right.lowest});
            depth.total = left.total + depth.total + right.total;
        }
        if (depth.total == 0 && depth.lowest >= 0)
            return Trimmed(text, layer);
    }
    return span;
}

NumberReading ReadNumber(QStringView text, long double& value) {
    const int n = int(text.size());
    if (n >= 2 && text[0] == QLatin1Char('0') && text[1] != QLatin1Char('.'))
        return NumberReading::NotANumber;
    int i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const int afterSign = i;
    int mantissaDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        ++mantissaDigits;
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; i < n && IsDigit(text[i]); ++i)
            ++mantissaDigits;
    if (i < n && text[i] == QLatin1Char('E')) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        const int exponentStart = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return NumberReading::NotANumber;
    }
    if (i != n || i == afterSign) // something else follows, or nothing but a sign (or nothing)
        return NumberReading::NotANumber;
    if (mantissaDigits == 0) { // "." and "E5" have no digits to scale: they read as 0
        value = 0;
        return NumberReading::Number;
    }
    const std::string ascii = text.mid(start).toLatin1().toStdString();
    value = strtold_l(ascii.c_str(), nullptr, CLocale());
    return std::isinf(value) ? NumberReading::OutOfRange : NumberReading::Number;
}

bool IsValidName(const QString& name) {
    if (name.isEmpty() || name.size() > MaxNameLength)
        return false;
    bool ascii = true;
    for (const QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    // Case mapping independent of the user's locale: in a Turkish locale "i" would become a
    // dotted capital and every name holding an "i" would be refused.
    const QString upper = ascii ? name : name.toUpper(); // IsNameCharacter takes a-z as well
    if (!IsNameStart(upper[0]))
        return false;
    for (int i = 1; i < upper.size(); ++i)
        if (!IsNameCharacter(upper[i]))
            return false;
    return true;
}

int FindOperator(QStringView text) {
    int depth = 0;
    int run = 0; // operator characters since the last operand character
    int best = 13;
    int result = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (run > 2)
            return -1;
        const QChar c = text[i];
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('(')) {
            ++depth;
            run = 0;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            run = 0;
            continue;
        }
        if (const int priority = OperatorPriority(c)) {
            if (depth == 0 && run == 0 && best >= priority) {
                result = i;
                best = priority;
            }
            // The second character of "<=", ">=" and "<>" belongs to the first.
            const QChar pairStart = text[i - run];
            const bool secondOfPair = (c == QLatin1Char('=') && (pairStart == QLatin1Char('<') ||
                                                                 pairStart == QLatin1Char('>'))) ||
                                      (c == QLatin1Char('>') && pairStart == QLatin1Char('<'));
            if (!secondOfPair)
                ++run;
            continue;
        }
        if (c == QLatin1Char('E')) {
            if (i == 0) {
                run = 0;
            } else if (IsDigit(text[i - 1])) {
                // Digits and points before the E: the exponent of a number, unless a name
                // holds them (A1E-3 is A1E minus 3, 1E-3 is one number).
                int j = i - 1;
                while (j >= 0 && (IsDigit(text[j]) || text[j] == QLatin1Char('.')))
                    --j;
                if (j >= 0)
                    run = IsNameStart(text[j]) ? 0 : run + 1;
                else if (IsDigit(text[0]))
                    ++run;
            }
            continue;
        }
        run = 0;
    }
    return result;
}

CallSyntax ReadCall(QStringView text) {
    CallSyntax call;
    const int n = int(text.size());
    if (n == 0 || text[n - 1] != QLatin1Char(')') || !IsNameStart(text[0]))
        return call;
    int i = 1;
    while (i < n && IsNameCharacter(text[i]))
        ++i;
    const int nameLength = i;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i >= n - 1 || text[i] != QLatin1Char('('))
        return call;
    call.matches = true;
    call.nameLength = nameLength;
    call.argumentsBegin = i + 1;
    call.argumentsEnd = n - 1;
    return call;
}

void FindArgumentCommas(QStringView text, int begin, int end, QVarLengthArray<int, 8>& commas) {
    int depth = 1;
    for (int i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 1)
            commas.append(i);
    }
}

} // namespace ExpressionText
