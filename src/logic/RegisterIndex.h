#pragma once

#include "description/Device.h"
#include "logic/EExpressionParserError.h"
#include "logic/ExpressionNameList.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Look-ups over one device description, built once when it becomes the current device, so
// that an operation costs in proportion to the registers it names rather than to the size of
// the description. Descriptions never change, so nothing here goes stale.
class RegisterIndex {
public:
    explicit RegisterIndex(Device device);

    const Device& GetDevice() const { return device; }
    // The register list this index was built from; tells whether a device is still current.
    const RegisterList* GetRegisterList() const { return &device.GetRegisters().GetRegisters(); }

    // First register in list order with exactly this identifier; null when none.
    RegisterPtr Find(const QString& identifier) const;
    // First physical register in list order at this address; null when none.
    RegisterPtr FindPhysical(std::uint16_t address) const;

    // --- what every evaluation on this device binds -------------------------------------
    // The evaluator's error when a register's identifier cannot be defined as a variable:
    // every evaluation on the device fails with it.
    const std::optional<EExpressionParserError>& VariableDefinitionError() const {
        return definitionError;
    }
    // A variable that the evaluator or the caller defines itself (PI, X, Y, TRUE, FALSE,
    // VALUE) and that a register of the device replaces.
    struct PredefinedOverride {
        QString variable;
        QString identifier; // the last register of that name
    };
    const std::vector<PredefinedOverride>& PredefinedOverrides() const { return overrides; }
    // The identifier of the register whose value a variable of this name holds (letter case
    // ignored as the evaluator ignores it; the last such register); null when none.
    const QString* VariableSource(QStringView name) const;

    // The distinct non-empty identifiers of the device that occur in text as exact substrings,
    // in the order of their first register in the list.
    std::vector<QString> IdentifiersIn(QStringView text) const;

private:
    struct VariableEntry {
        QString identifier; // empty while predefined and not replaced
        bool fromRegister = false;
    };
    struct ViewHash {
        size_t operator()(QStringView text) const { return qHash(text); }
    };

    void IndexIdentifiers();
    void IndexVariables();

    Device device;
    // Keys view into the identifiers of the registers, which the device copy keeps alive.
    std::unordered_map<QStringView, int, ViewHash> firstPosition;
    std::unordered_map<std::uint16_t, int> firstPhysicalAt;
    std::vector<int> identifierLengths; // distinct lengths of the identifiers, ascending
    // Names compared exactly as the evaluator compares them; values index variableEntries.
    ExpressionNameList<int> variables;
    std::vector<VariableEntry> variableEntries;
    std::vector<PredefinedOverride> overrides;
    std::optional<EExpressionParserError> definitionError;
};
