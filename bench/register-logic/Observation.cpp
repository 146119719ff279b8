/*
 * Produces the observation lines for every register of a device by running each register-logic
 * query through Outcome, which turns a thrown std::exception into a "failed: " text, so one
 * failing query neither stops the run nor hides the others. Observe makes the device current, lets
 * the caller fill values, and walks the registers in description order. It then makes an empty
 * device current again. Statements and Identifiers turn statement results and identification lists
 * into text for those lines.
 */
#include "Observation.h"

#include "description/DecimalFormatting.h"
#include "description/IfConditional.h"
#include "description/SwitchConditional.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <exception>

namespace Observation {

namespace {

namespace Logic = Cregisterslogiccontroller;

// Only std::exception is caught. The line then carries the error text in place of a value, so a
// failure shows up as a difference between two runs like any other result.
QString Outcome(const std::function<QString()>& operation) {
    try {
        return operation();
    } catch (const std::exception& error) {
        return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    }
}

QString Number(qint64 value) {
    return QString::number(value);
}

QString Bool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Joins unique identifiers with commas in list order, so an empty list gives an empty text.
QString Identifiers(const RegisterIdentifications& list) {
    QStringList identifiers;
    for (const auto& entry : list)
        identifiers.append(entry.GetUniqueIdentifier());
    return identifiers.join(QLatin1Char(','));
}

// Every statement of a register with VALUE bound to value.
QStringList Statements(const Register& reg, qint64 value) {
    // Seven statements in a fixed order. Each result lands in the same position of the statements
    // text, so reordering them would make every line differ.
    const StatementPtr statements[] = {
        reg.GetConstraints().GetAccess().GetWritable(),
        reg.GetConstraints().GetAccess().GetDisplayable(),
        reg.GetConstraints().GetAccess().GetDynamic(),
        reg.GetConstraints().GetRange().GetLowerLimit(),
        reg.GetConstraints().GetRange().GetUpperLimit(),
        reg.GetVisualFormatting().GetValueTransformation().GetTransformationFormulae(),
        reg.GetVisualFormatting().GetValueTransformation().GetReverseFormulae(),
    };
    QStringList results;
    for (const StatementPtr& statement : statements)
        results.append(Outcome([&] { return Number(Logic::EvaluateStatement(statement, value)); }));
    // Only a decimal representation carries an exponent expression, so a register with one gets an
    // eighth result and the others get seven.
    if (const auto* decimals = dynamic_cast<const DecimalFormatting*>(
            reg.GetVisualFormatting().GetComplexRepresentation().get()))
        results.append(Outcome(
            [&] { return Number(Logic::EvaluateExpression(decimals->GetExponent(), value)); }));
    return results;
}

} // namespace

QStringList Observe(const Device& device, const std::function<void()>& fillValues, Depth depth) {
    Cconfigurationcontroller::SetCurrentDevice(device);
    if (fillValues)
        fillValues();
    QStringList lines;
    for (const RegisterPtr& reg : device.GetRegisters().GetRegisters()) {
        const QString id = reg->GetUniqueIdentifier();
        // Read before composing, so the first in-range row uses the value as filled and not the
        // one composition leaves in the store.
        const qint64 stored = Logic::GetCachedValue(id);
        lines.append(id + QStringLiteral(" compose: ") + Outcome([&] {
                         Logic::ComposeVirtualValue(id);
                         return Number(Logic::GetCachedValue(id));
                     }));
        // Kept because the parse line feeds it back in. When display fails, the failure text
        // itself is parsed, and that outcome is recorded too.
        const QString shown = Outcome([&] { return Logic::DisplayText(id); });
        lines.append(id + QStringLiteral(" display: ") + shown);
        lines.append(id + QStringLiteral(" parse: ") +
                     Outcome([&] { return Number(Logic::ParseText(id, shown)); }));
        // Texts depth stops after compose, display and parse, skipping the per-value rows that
        // multiply with every register.
        if (depth == Depth::Texts)
            continue;
        lines.append(id + QStringLiteral(" access: ") +
                     Outcome([&] { return Bool(Logic::IsWritable(id)); }) + QLatin1Char(' ') +
                     Outcome([&] { return Bool(Logic::IsDisplayable(id)); }) + QLatin1Char(' ') +
                     Outcome([&] { return Bool(Logic::IsDynamic(id)); }));
        // Four values per register: the stored one, zero, minus one and 5000. Each is checked
        // against the range and bound as VALUE in every statement.
        for (const qint64 value : {stored, qint64(0), qint64(-1), qint64(5000)})
            lines.append(id + QStringLiteral(" in range ") + Number(value) + QStringLiteral(": ") +
                         Outcome([&] { return Bool(Logic::InRange(id, value)); }) +
                         QStringLiteral(" statements: ") +
                         Statements(*reg, value).join(QLatin1Char(' ')));
        lines.append(id + QStringLiteral(" choices: ") +
                     Logic::EnumerationTexts(id).join(QLatin1Char('|')));
        lines.append(id + QStringLiteral(" references: ") +
                     Outcome([&] { return Identifiers(Logic::ReferencedRegisters(id)); }));
        // A one-entry list holding the register itself, so the parts line shows what composition
        // expansion makes of it.
        const RegisterIdentifications self{RegisterIdentification(id)};
        lines.append(id + QStringLiteral(" parts: ") +
                     Identifiers(Logic::ExpandCompositions(self)));
    }
    // An empty device is made current again, so later observations start from no device.
    Cconfigurationcontroller::SetCurrentDevice(Device());
    return lines;
}

} // namespace Observation
