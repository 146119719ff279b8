#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// A part of an expression text: the characters [begin, end). Positions stay those of the
// text the caller set, since the evaluator's normalisation never changes a text's length.
struct TextSpan {
    int begin = 0;
    int end = 0;

    [[nodiscard]] int Length() const { return end - begin; }
    [[nodiscard]] bool IsEmpty() const { return end <= begin; }
};

// The lexical rules of the expression language: normalisation, trimming, brackets, numbers,
// names, the operator search and the call syntax. Every function reads the normalised text
// (ASCII letters in upper case, round brackets only).
namespace ExpressionText {

constexpr int MaxNameLength = 255;

// ASCII a-z to upper case, [ and { to (, ] and } to ); nothing else changes.
QString Normalized(const QString& expression);

// Without leading and trailing blanks and control characters.
TextSpan Trimmed(QStringView text, TextSpan span);

struct BracketCheck {
    enum Result { Balanced, Mismatch, MissingClose };
    Result result = Balanced;
    int index = 0; // 1-based position where the depth fell below zero (Mismatch)
};
BracketCheck CheckBrackets(QStringView text);

// Drops enclosing brackets as long as the text inside stays balanced: ((A)) gives A while
// (A)+(B) stays as it is.
TextSpan StripOuterBrackets(QStringView text, TextSpan span);

enum class NumberReading { NotANumber, Number, OutOfRange };
// A complete number: [sign] digits [. digits] [E [sign] digits]; the mantissa digits may be
// missing (. and E5 read as 0); no leading zero unless "0." follows. "." is the separator.
NumberReading ReadNumber(QStringView text, long double& value);

// 1 to 255 characters; in upper case a letter A-Z or _ first, then letters, digits or _.
bool IsValidName(const QString& name);

// Position (0-based) of the operator at which the text splits: the rightmost operator of the
// loosest priority outside brackets that does not follow another operator character; -1 when
// there is none or three operator characters stand in a row.
int FindOperator(QStringView text);

struct CallSyntax {
    bool matches = false;
    int nameLength = 0;
    int argumentsBegin = 0; // after the opening bracket
    int argumentsEnd = 0;   // the final closing bracket
};
// NAME [spaces] ( ... ) where the text ends with the closing bracket.
CallSyntax ReadCall(QStringView text);

// Positions of the commas that separate the arguments [begin, end) of a call (bracket depth 1).
void FindArgumentCommas(QStringView text, int begin, int end, QVarLengthArray<int, 8>& commas);

} // namespace ExpressionText
