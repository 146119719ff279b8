/*
 * Builds look-ups over one device copy in a single pass through its register list. The constructor
 * must run IndexIdentifiers before IndexVariables. Identifiers and physical addresses map to the
 * position of their first register in list order, and the look-ups return the register at that
 * position from the same held list. The keys of firstPosition are views into identifiers owned by
 * that device copy. IndexVariables replays the evaluator's variable definitions so each name knows
 * the register it comes from.
 */
#include "logic/RegisterIndex.h"

#include "description/PhysicalRegister.h"
#include "description/RegisterInformation.h"
#include "logic/ExpressionBinding.h"
#include "logic/ExpressionText.h"
#include "logic/TExpressionParser.h"

#include <algorithm>
#include <set>

namespace {

// The variables an evaluator holds before the registers are defined: its own and the three
// that the register logic defines first.
const char* const predefinedVariables[] = {"PI", "X", "Y", "TRUE", "FALSE", "VALUE"};

} // namespace

RegisterIndex::RegisterIndex(Device device) : device(std::move(device)) {
    IndexIdentifiers();
    IndexVariables();
}

void RegisterIndex::IndexIdentifiers() {
    const RegisterList& registers = device.GetRegisters().GetRegisters();
    std::set<int> lengths;
    for (int position = 0; position < int(registers.size()); ++position) {
        const RegisterInformation* information = registers[position]->GetInformation();
        if (!information)
            continue;
        // emplace does not replace an existing key, so the first physical register at an address
        // is the one kept.
        if (const auto* physical = dynamic_cast<const PhysicalRegister*>(registers[position].get()))
            firstPhysicalAt.emplace(physical->GetPhysicalInformation().GetAddress(), position);
        const QString& identifier = information->GetUniqueIdentifier();
        // Only the first register with an identifier is indexed. An empty identifier is still
        // entered for Find but adds no length, so IdentifiersIn never searches for it.
        if (firstPosition.emplace(QStringView(identifier), position).second &&
            !identifier.isEmpty())
            lengths.insert(int(identifier.size()));
    }
    // The std::set gives distinct lengths in ascending order, which lets IdentifiersIn stop early.
    identifierLengths.assign(lengths.begin(), lengths.end());
}

// Replays the definitions that an evaluation makes one by one (a later register replaces a
// variable of the same name in any letter case; a new name must be a valid variable name), so
// that an evaluation needs to define only the variables its text uses.
void RegisterIndex::IndexVariables() {
    // The name maps to the index of its entry in variableEntries.
    const auto add = [this](const QString& name, VariableEntry entry) {
        variables.Insert(name, int(variableEntries.size()));
        variableEntries.push_back(std::move(entry));
    };
    // The predefined names are added first, so a register with the same name replaces them rather
    // than being added beside them.
    for (const char* name : predefinedVariables)
        add(QString::fromLatin1(name), VariableEntry());
    for (const RegisterPtr& candidate : device.GetRegisters().GetRegisters()) {
        const RegisterInformation* information = candidate->GetInformation();
        if (!information)
            continue;
        const QString& identifier = information->GetUniqueIdentifier();
        const QString name = ExpressionBinding::VariableNameOf(identifier);
        // A name already present has its entry replaced, so the last register of that name is the
        // source.
        if (const auto* existing = variables.Find(name)) {
            variableEntries[existing->value] = VariableEntry{identifier, true};
            continue;
        }
        // A throwaway parser's CreateVar produces the error text. The first such error is stored
        // and indexing stops, so the registers after it get no variable.
        if (!ExpressionText::IsValidName(name)) {
            // Let the evaluator word the error exactly as a definition would.
            try {
                TExpressionParser().CreateVar(name, 0);
            } catch (const EExpressionParserError& error) {
                definitionError = error;
                return;
            }
        }
        add(name, VariableEntry{identifier, true});
    }
    for (const char* name : predefinedVariables) {
        const QString variable = QString::fromLatin1(name);
        // Find cannot be null here, because every predefined name was added before the register
        // loop.
        const VariableEntry& entry = variableEntries[variables.Find(variable)->value];
        if (entry.fromRegister)
            overrides.push_back(PredefinedOverride{variable, entry.identifier});
    }
}

RegisterPtr RegisterIndex::Find(const QString& identifier) const {
    const auto found = firstPosition.find(QStringView(identifier));
    if (found == firstPosition.end())
        return nullptr;
    // The position refers to the same list the index was built from.
    return device.GetRegisters().GetRegisters()[found->second];
}

RegisterPtr RegisterIndex::FindPhysical(std::uint16_t address) const {
    const auto found = firstPhysicalAt.find(address);
    if (found == firstPhysicalAt.end())
        return nullptr;
    return device.GetRegisters().GetRegisters()[found->second];
}

const QString* RegisterIndex::VariableSource(QStringView name) const {
    const auto* found = variables.Find(name);
    if (!found || !variableEntries[found->value].fromRegister)
        return nullptr;
    return &variableEntries[found->value].identifier;
}

std::vector<QString> RegisterIndex::IdentifiersIn(QStringView text) const {
    std::vector<int> positions;
    // The cost is the text length times the number of distinct lengths; overlapping matches all
    // count, so both "A1" and "A12" are found in "A12+B".
    for (qsizetype start = 0; start < text.size(); ++start)
        for (const int length : identifierLengths) {
            // Lengths ascend, so every longer length would also run past the end of the text.
            if (start + length > text.size())
                break;
            const auto found = firstPosition.find(text.mid(start, length));
            if (found != firstPosition.end())
                positions.push_back(found->second);
        }
    // Sorting the positions and removing duplicates gives list order, with each register listed
    // once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<QString> identifiers;
    identifiers.reserve(positions.size());
    const RegisterList& registers = device.GetRegisters().GetRegisters();
    for (const int position : positions)
        identifiers.push_back(registers[position]->GetUniqueIdentifier());
    return identifiers;
}
