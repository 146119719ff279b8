#pragma once

// What the program does with a description right after loading it, short of talking to a
// device: make it the current device and evaluate the rules of its first registers. A
// description may make an evaluation fail, but only with an error whose text can be shown.
#include "FuzzSupport.h"
#include "description/Cdevicedescriptioncontroller.h"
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

// Runs one step of the register logic; a failure must be one that the pages can show.
template <typename Step> void Try(const Step& step) {
    try {
        step();
    } catch (const EExpressionParserError&) {
    } catch (const ApplicationError&) {
    }
}

inline void Evaluate(const StatementPtr& statement) {
    Try([&] { Cregisterslogiccontroller::EvaluateStatement(statement, 1234); });
}

// What a page does with a register: compose it, show it, read an entry back.
inline void ShowAndParse(const QString& identifier) {
    namespace Logic = Cregisterslogiccontroller;
    Try([&] { Logic::ComposeVirtualValue(identifier); });
    QString shown;
    Try([&] { shown = Logic::DisplayText(identifier); });
    Try([&] { Logic::ParseText(identifier, shown); });
    Try([&] { Logic::ParseText(identifier, QStringLiteral("12.5")); });
    Logic::EnumerationTexts(identifier);
}

inline void Exercise(const Device& device) {
    Cconfigurationcontroller::SetCurrentDevice(device);
    // Every register holds a value, as after a read; some of them negative.
    qint64 value = 1234;
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        Cregisterslogiccontroller::SetCachedValue(entry->GetUniqueIdentifier(), value);
        value = -value / 2 + 7;
    }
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
        ShowAndParse(identifier);
    }
}

inline void Reset() {
    Cregisterslogiccontroller::ResetForTests();
    Cconfigurationcontroller::ResetForTests();
}

// One fuzz input through a device description reader (ReadDevice of one format): a Device or
// a DescriptionError, and what was read exercised.
template <typename Reader>
int ReadAndExercise(const std::uint8_t* data, std::size_t size, const Reader& readDevice) {
    QDomDocument document;
    const QDomElement root = FuzzSupport::ParseRoot(FuzzSupport::Bytes(data, size), document);
    if (root.isNull())
        return 0;
    // The register pools would otherwise grow from one input to the next.
    Cdevicedescriptioncontroller::ResetForTests();
    Reset();
    try {
        Exercise(readDevice(root));
    } catch (const DescriptionError&) {
    }
    return 0;
}

} // namespace DeviceExercise
