// Which registers the rules of a register refer to, so that a page reads them first.

#include "logic/Cregisterslogiccontroller.h"

#include "description/DecimalFormatting.h"
#include "description/IfConditional.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/RegisterIndex.h"
#include "logic/RegisterLookup.h"

#include <QSet>

namespace {

// The texts of a statement: an If's condition, then those of its branches; a Switch's
// selector, then those of its cases and its default. Each text stays separate, so no
// identifier is found across the border of two of them.
void GatherStatementTexts(const StatementPtr& statement, QStringList& texts) {
    // A plain or null statement matches no branch and adds no text.
    if (const auto* expression = dynamic_cast<const Expression*>(statement.get())) {
        texts.append(expression->GetText());
    } else if (const auto* conditional = dynamic_cast<const IfConditional*>(statement.get())) {
        texts.append(conditional->GetCondition().GetText());
        // Both branches are gathered, because which one applies depends on values that are not
        // known until evaluation.
        GatherStatementTexts(conditional->GetThen(), texts);
        GatherStatementTexts(conditional->GetElse(), texts);
    } else if (const auto* conditional = dynamic_cast<const SwitchConditional*>(statement.get())) {
        texts.append(conditional->GetSelector().GetText());
        // Cases are gathered in their listed order, then the default last.
        for (const Case& branch : conditional->GetCases())
            GatherStatementTexts(branch.GetStatement(), texts);
        GatherStatementTexts(conditional->GetDefaultCase(), texts);
    }
}

// Access.Dynamic is left out: whether a value changes by itself needs no other register.
QStringList RuleTexts(const Register& reg) {
    QStringList texts;
    // Text order here sets result order: Writable, Displayable, the limits, the formulae, the
    // exponent, then the parts.
    const Access& access = reg.GetConstraints().GetAccess();
    GatherStatementTexts(access.GetWritable(), texts);
    GatherStatementTexts(access.GetDisplayable(), texts);
    const Range& range = reg.GetConstraints().GetRange();
    GatherStatementTexts(range.GetLowerLimit(), texts);
    GatherStatementTexts(range.GetUpperLimit(), texts);
    const VisualFormatting& formatting = reg.GetVisualFormatting();
    GatherStatementTexts(formatting.GetValueTransformation().GetTransformationFormulae(), texts);
    GatherStatementTexts(formatting.GetValueTransformation().GetReverseFormulae(), texts);
    // Only a decimal representation carries a formula text, its exponent; other complex
    // representations add none.
    if (const auto* decimals =
            dynamic_cast<const DecimalFormatting*>(formatting.GetComplexRepresentation().get()))
        texts.append(decimals->GetExponent());
    // Each part's own identifier is added as a text of its own, so the part registers count as
    // referenced even when no part expression names them.
    if (const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(&reg))
        if (virtualRegister->GetComposition())
            for (const Concatenation& part : virtualRegister->GetComposition()->GetParts()) {
                texts.append(part.GetExpression().GetText());
                texts.append(part.GetUniqueIdentifier());
            }
    return texts;
}

// The registers whose identifiers occur in text, in list order (an empty identifier occurs
// nowhere).
std::vector<QString> IdentifiersIn(const QString& text, const RegisterIndex* index,
                                   const Device& device) {
    // With no index, every register of the device is tested in the device's list order.
    if (index)
        return index->IdentifiersIn(text);
    std::vector<QString> found;
    for (const RegisterPtr& candidate : device.GetRegisters().GetRegisters()) {
        const QString identifier = candidate->GetUniqueIdentifier();
        // Plain substring test: in the text "T10 > 5", both T1 and T10 are found when both are
        // registers.
        if (!identifier.isEmpty() && text.contains(identifier))
            found.push_back(identifier);
    }
    return found;
}

} // namespace

namespace Cregisterslogiccontroller {

RegisterPtr FindRegister(const QString& identifier) {
    return RegisterLookup::FindRegister(identifier);
}

RegisterIdentifications ReferencedRegisters(const QString& identifier) {
    // The literal way copies the current device for scanning; the indexed way uses the shared
    // current index and leaves the device blank.
    const bool literal = RegisterLookup::GetWay() == RegisterLookup::Way::Literal;
    const std::shared_ptr<const RegisterIndex> index =
        literal ? nullptr : RegisterLookup::CurrentIndex();
    const Device device = literal ? Cconfigurationcontroller::GetCurrentDevice() : Device();
    RegisterIdentifications result;
    QSet<QString> added;
    // Each result appears once, at its first occurrence over the texts in gathering order.
    for (const QString& text : RuleTexts(*FindRegister(identifier)))
        for (const QString& referenced : IdentifiersIn(text, index.get(), device))
            if (referenced != identifier && !added.contains(referenced)) {
                added.insert(referenced);
                result.emplace_back(referenced);
            }
    return result;
}

RegisterIdentifications CollectDependencies(const RegisterIdentifications& list,
                                            bool excludeListed) {
    QSet<QString> listed;
    // The set is filled only with excludeListed; otherwise it stays empty and excludes nothing.
    if (excludeListed)
        for (const RegisterIdentification& entry : list)
            listed.insert(entry.GetUniqueIdentifier());
    RegisterIdentifications result;
    QSet<QString> added;
    // Example: list [A, B], where A refers to C and B refers to A and C, gives [C] with
    // excludeListed and [C, A] without it.
    for (const RegisterIdentification& entry : list)
        for (const RegisterIdentification& dependency :
             ReferencedRegisters(entry.GetUniqueIdentifier())) {
            const QString& referenced = dependency.GetUniqueIdentifier();
            // One dependency shared by several entries is kept once, at its first place.
            if (added.contains(referenced) || listed.contains(referenced))
                continue;
            added.insert(referenced);
            result.push_back(dependency);
        }
    return result;
}

} // namespace Cregisterslogiccontroller
