#pragma once

#include "description/Register.h"
#include "description/Statement.h"
#include "foundation/StringsList.h"
#include "interface/RegisterIdentification.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <vector>

// The register logic: the last known raw value of every register of the current device,
// keyed by the register's UniqueIdentifier, and the evaluation of the description's
// statements, representations, conditions and write rules against those values.
//
// Every operation works on the register list of the current device
// (Cconfigurationcontroller::GetCurrentDevice). Failures of the expression evaluator
// (EExpressionParserError) and of reading a number (ApplicationError) are raised to the caller,
// which ends the page step that asked and shows the text.
namespace Cregisterslogiccontroller {

// Raw value of a register: 16-bit words read from the device widened to 64 bits, or whole
// 64-bit values of virtual registers, formulae and saved configurations.
using RawValue = qint64;
// Values that travel with a register list: same length and order as the list.
using RawValues = std::vector<RawValue>;

// No value known. Storing it discards a cached value.
constexpr RawValue NoValue = std::numeric_limits<RawValue>::max();

// --- Value store ---------------------------------------------------------------------------

void ClearCachedValues();
// Replaces the value of the register (exact, case-sensitive identifier); NoValue discards it.
void SetCachedValue(const QString& identifier, RawValue value);
// The stored value, or NoValue.
RawValue GetCachedValue(const QString& identifier);
// Run after the current device and the device password have changed: nothing read from the
// previous device survives, and the description's password register (its Personalization
// register) holds the password that will be presented, when that password is a decimal number.
void CurrentDeviceChanged();

// --- Statement evaluation ------------------------------------------------------------------

// Evaluates an expression with TRUE = 1, FALSE = 0, VALUE = value and one variable per
// register of the current device holding its stored value (NoValue when it has none). A
// register whose identifier differs only in letter case from an earlier one, or that is named
// TRUE, FALSE or VALUE, replaces that variable. The result is rounded up to an integer;
// results beyond the 64-bit range give the nearest end of it (NoValue above).
RawValue EvaluateExpression(const QString& text, RawValue value);
// An Expression, an If (Then when the condition is not 0, otherwise Else) or a Switch (the
// first case whose Value equals the selector's result as signed decimal text, ignoring letter
// case, otherwise the default), with VALUE = value. A plain or missing statement gives 0.
RawValue EvaluateStatement(const StatementPtr& statement, RawValue value);
// True for an Expression or any Conditional: an optional formula or limit is present.
bool IsStatementSet(const StatementPtr& statement);

// --- Access planning -----------------------------------------------------------------------

// The registers whose identifiers occur (exact substring) in the rule texts of one register:
// Writable, Displayable, LowerLimit, UpperLimit, the two formulae, the decimal exponent and a
// virtual register's parts. Its own identifier is left out; each appears once.
RegisterIdentifications ReferencedRegisters(const QString& identifier);
// The union of ReferencedRegisters over the list, in order; with excludeListed the registers
// of the list itself are left out.
RegisterIdentifications CollectDependencies(const RegisterIdentifications& list,
                                            bool excludeListed);

// --- Value representation ----------------------------------------------------------------

// The text that shows the register's stored value: transformation formula, type conversion,
// enumeration or decimal scaling (with the locale's decimal separator), prefix and suffix.
// The empty text when the store has no value; an enumeration without a matching value shows
// as the empty text.
QString DisplayText(const QString& identifier);
// The number that display text stands for (transformation, decimal scaling and sign applied:
// a value shown as 25.3 gives 25.3); nothing without a value, for an enumeration's text and
// for hexadecimal or binary digits.
std::optional<double> DisplayNumber(const QString& identifier);
// The raw value that an edited text stands for: NoValue for the empty text. Raises for a text
// that cannot be read (the pages then take NoValue, which validation reports).
RawValue ParseText(const QString& identifier, const QString& entered);
// The type conversion step alone, in both directions.
QString ConvertToText(const Register& reg, RawValue value);
RawValue ConvertFromText(const Register& reg, const QString& text);
// The Representation texts of the register's enumeration, in order; empty without one.
QStringList EnumerationTexts(const QString& identifier);

// --- Virtual registers ---------------------------------------------------------------------

// Recomputes and stores a virtual register's value from its parts, four decimal digits per
// part, the last part most significant; nothing for other registers. A part without a value
// leaves the register without one (NoValue), as an unread register. A joined text that is no
// 64-bit number (too many parts) raises.
void ComposeVirtualValue(const QString& identifier);
// The part registers of the virtual registers of the list, in order.
RegisterIdentifications ExpandCompositions(const RegisterIdentifications& list);
// The part values that writing the list's virtual registers with these values requires, lined
// up with ExpandCompositions(list). Raises when a value cannot be read by the register's type
// or does not fit its parts (negative, or more than four digits per part).
RawValues SplitVirtualValues(const RegisterIdentifications& list, const RawValues& values);

// --- Access conditions and write rules ----------------------------------------------------

// The register's Writable, Displayable and Dynamic statements, evaluated with VALUE = its
// stored value, are not 0. A plain statement gives 0: not writable, not shown, not dynamic.
bool IsWritable(const QString& identifier);
bool IsDisplayable(const QString& identifier);
bool IsDynamic(const QString& identifier);
// value satisfies the register's LowerLimit and UpperLimit conditions (a plain statement sets
// no limit).
bool InRange(const QString& identifier, RawValue value);

// Asks the user to confirm a write when the register's before-write rule says so (through the
// WriteConfirmation prompt); false when the user refused. True for every other register.
bool ConfirmBeforeWrite(const QString& identifier);
// Discards the stored values that the register's after-write rule names: a list of registers,
// or the physical registers of an address interval. Always true.
bool ApplyAfterWrite(const QString& identifier);

// Configuration: the configuration page's check; the store holds its previous values again
// afterwards. Batch: the batch page's check; the new values stay in the store.
enum class ValidationVariant { Configuration, Batch };
enum class ValidationFailure { None, InvalidEntry, OutOfRange };

struct [[nodiscard]] ValidationResult {
    ValidationFailure failure = ValidationFailure::None;
    QString identifier;       // the register that failed
    RawValue value = NoValue; // its rejected value

    [[nodiscard]] bool Passed() const { return failure == ValidationFailure::None; }
    // 71 for an invalid entry, 70 for a value out of range, NoText when nothing failed.
    [[nodiscard]] StringsList::String MessageId() const;
    // That text of the active language with "[PARAM]" replaced by the identifier and "[VALUE]"
    // by the rejected value; empty when nothing failed.
    [[nodiscard]] QString Message() const;
};

// Stores all new values first, so that every condition sees the values written together, then
// checks each in list order: NoValue is an invalid entry, a value outside its limits is out of
// range. The first failure ends the check. A failing evaluation is raised; the configuration
// variant restores the previous values then too.
ValidationResult ValidateNewValues(const RegisterIdentifications& list, const RawValues& values,
                                   ValidationVariant variant);

// The register of the current device with this identifier (exact); a blank Register when none.
RegisterPtr FindRegister(const QString& identifier);

// Empties the store, forgets the current device's look-ups, goes back to the indexed way of
// looking registers up and removes the write confirmation prompt.
void ResetForTests();

} // namespace Cregisterslogiccontroller
