#pragma once

#include "logic/ExpressionText.h"

#include <QString>
#include <exception>
#include <string>

// Raised by an operator or function of the evaluator when its arguments have no finite
// result (division by zero, a logarithm outside its domain, an overflow). The node that called
// the function records which part of the text it stands for; TExpressionParser turns the
// fault into an EExpressionParserError naming that part. Functions registered by callers
// may raise it too.
class EExpressionArithmeticFault : public std::exception {
public:
    explicit EExpressionArithmeticFault(QString reason);
    EExpressionArithmeticFault(QString reason, TextSpan source);

    [[nodiscard]] const char* what() const noexcept override;

    [[nodiscard]] const QString& GetReason() const { return FReason; }
    [[nodiscard]] bool HasSource() const { return FHasSource; }
    [[nodiscard]] TextSpan GetSource() const { return FSource; }
    // The innermost node that meets the fault names it; outer nodes leave it alone.
    void SetSourceIfUnset(TextSpan source);

private:
    QString FReason;
    std::string FReasonUtf8;
    TextSpan FSource;
    bool FHasSource = false;
};
