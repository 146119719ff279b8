/*
 * Groups the four steps that turn a raw value into display text and back: the type conversion, the
 * value formulas, an optional complex representation, and the affix. The complex representation is
 * a shared pointer, and an object of exactly ComplexRepresentation means none.
 */
#pragma once

#include "description/AffixAppend.h"
#include "description/ComplexRepresentation.h"
#include "description/TypeConversion.h"
#include "description/ValueTransformation.h"

// How a raw value becomes display text and back.
class VisualFormatting {
public:
    // A plain ComplexRepresentation is allocated, so GetComplexRepresentation is non-null on a
    // default-built object.
    VisualFormatting() : complexRepresentation(std::make_shared<ComplexRepresentation>()) {}
    // The arguments come in type conversion, value transformation, complex representation, affix
    // order.
    VisualFormatting(TypeConversion typeConversion, ValueTransformation valueTransformation,
                     ComplexRepresentationPtr complexRepresentation, AffixAppend affixAppend)
        : typeConversion(std::move(typeConversion)),
          valueTransformation(std::move(valueTransformation)),
          complexRepresentation(std::move(complexRepresentation)),
          affixAppend(std::move(affixAppend)) {}

    [[nodiscard]] const TypeConversion& GetTypeConversion() const { return typeConversion; }
    [[nodiscard]] const ValueTransformation& GetValueTransformation() const {
        return valueTransformation;
    }
    [[nodiscard]] const ComplexRepresentationPtr& GetComplexRepresentation() const {
        return complexRepresentation;
    }
    [[nodiscard]] const AffixAppend& GetAffixAppend() const { return affixAppend; }

private:
    TypeConversion typeConversion;
    ValueTransformation valueTransformation;
    ComplexRepresentationPtr complexRepresentation;
    AffixAppend affixAppend;
};
