/*
 * Keeps the message, the sub-expression and the invalid portion, plus a UTF-8 copy of the message
 * made once here, so what() returns a pointer valid for the error's lifetime.
 */
#include "logic/EExpressionParserError.h"

#include <utility>

EExpressionParserError::EExpressionParserError(QString message, QString subExpression,
                                               QString invalidPortion)
    : FMessage(std::move(message)), FSubExpression(std::move(subExpression)),
      FInvalidPortion(std::move(invalidPortion)), FMessageUtf8(FMessage.toStdString()) {}

const char* EExpressionParserError::what() const noexcept {
    return FMessageUtf8.c_str();
}
