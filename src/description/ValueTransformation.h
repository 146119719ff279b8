#pragma once

#include "description/Statement.h"

// TransformationFormulae computes the shown number from the raw VALUE; ReverseFormulae the raw
// value from the entered VALUE. The default holds two plain statements.
class ValueTransformation {
public:
    ValueTransformation()
        : transformationFormulae(std::make_shared<Statement>()),
          reverseFormulae(std::make_shared<Statement>()) {}
    ValueTransformation(StatementPtr transformationFormulae, StatementPtr reverseFormulae)
        : transformationFormulae(std::move(transformationFormulae)),
          reverseFormulae(std::move(reverseFormulae)) {}

    [[nodiscard]] const StatementPtr& GetTransformationFormulae() const {
        return transformationFormulae;
    }
    [[nodiscard]] const StatementPtr& GetReverseFormulae() const { return reverseFormulae; }

private:
    StatementPtr transformationFormulae;
    StatementPtr reverseFormulae;
};
