#pragma once

#include <QString>
#include <exception>
#include <string>

// Raised by parsing, evaluating and by the variable and function operations of
// TExpressionParser. Besides the message it names the sub-expression that was being worked
// on and the part of it found invalid, so an author can see where a text went wrong.
class EExpressionParserError : public std::exception {
public:
    EExpressionParserError(QString message, QString subExpression, QString invalidPortion);

    [[nodiscard]] const char* what() const noexcept override;

    [[nodiscard]] const QString& GetMessage() const { return FMessage; }
    [[nodiscard]] const QString& GetSubExpression() const { return FSubExpression; }
    [[nodiscard]] const QString& GetInvalidPortionOfExpression() const { return FInvalidPortion; }

private:
    QString FMessage;
    QString FSubExpression;
    QString FInvalidPortion;
    std::string FMessageUtf8;
};
