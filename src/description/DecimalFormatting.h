#pragma once

#include "description/ComplexRepresentation.h"

#include <QString>

// Exponent is an expression giving the number of decimal places; empty means no scaling.
class DecimalFormatting : public ComplexRepresentation {
public:
    DecimalFormatting() = default;
    explicit DecimalFormatting(QString exponent) : exponent(std::move(exponent)) {}
    [[nodiscard]] const QString& GetExponent() const { return exponent; }

private:
    QString exponent;
};
