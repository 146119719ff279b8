/*
 * Builds the evaluator's arithmetic fault and keeps a UTF-8 copy of the reason made once here, so
 * the pointer what() returns stays valid as long as the fault; the first source span given is kept
 * for good.
 */
#include "logic/EExpressionArithmeticFault.h"

#include <utility>

EExpressionArithmeticFault::EExpressionArithmeticFault(QString reason)
    : FReason(std::move(reason)), FReasonUtf8(FReason.toStdString()) {}

EExpressionArithmeticFault::EExpressionArithmeticFault(QString reason, TextSpan source)
    : FReason(std::move(reason)), FReasonUtf8(FReason.toStdString()), FSource(source),
      FHasSource(true) {}

const char* EExpressionArithmeticFault::what() const noexcept {
    return FReasonUtf8.c_str();
}

// A span given at construction counts as set too, so later calls leave it unchanged.
void EExpressionArithmeticFault::SetSourceIfUnset(TextSpan source) {
    if (FHasSource)
        return;
    FSource = source;
    FHasSource = true;
}
