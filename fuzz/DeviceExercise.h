#pragma once

// What the program does with a description right after loading it, short of talking to a
// device: make it the current device and evaluate the rules of its first registers. A
// description may make an evaluation fail, but only with an error whose text can be shown.
#include "description/DescriptionError.h"
#include "description/Device.h"
#include "description/Register.h"
#include "foundation/ApplicationError.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "logic/EExpressionParserError.h"

#include <initializer_list>

namespace DeviceExercise {

// Enough to reach every kind of rule without making one run slow.
constexpr int RegistersEvaluated = 12;

inline void Evaluate(const StatementPtr& statement) {
    try {
        Cregisterslogiccontroller::EvaluateStatement(statement, 1234);
    } catch (const EExpressionParserError&) {
    } catch (const ApplicationError&) {
    }
}

inline void Exercise(const Device& device) {
    Cconfigurationcontroller::SetCurrentDevice(device);
    int evaluated = 0;
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        if (++evaluated > RegistersEvaluated)
            break;
        const QString identifier = entry->GetUniqueIdentifier();
        Cregisterslogiccontroller::ReferencedRegisters(identifier);
        const Access& access = entry->GetConstraints().GetAccess();
        const Range& range = entry->GetConstraints().GetRange();
        const ValueTransformation& transformation =
            entry->GetVisualFormatting().GetValueTransformation();
        for (const StatementPtr& statement :
             {access.GetWritable(), access.GetDisplayable(), access.GetDynamic(),
              range.GetLowerLimit(), range.GetUpperLimit(),
              transformation.GetTransformationFormulae(), transformation.GetReverseFormulae()})
            Evaluate(statement);
    }
}

inline void Reset() {
    Cregisterslogiccontroller::ResetForTests();
    Cconfigurationcontroller::ResetForTests();
}

} // namespace DeviceExercise
