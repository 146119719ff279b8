/*
 * Reads registers back from the device and classifies each against its written value. Verify flags
 * dynamic registers first, then builds the read list from the non-virtual registers plus the parts
 * of the virtual ones, clears the stored values of all of them, and reads them through ReadAll.
 * Virtual values are then composed from the freshly read parts, and each register's stored value
 * is taken as read; the password register, dynamic registers, missing values and compared values
 * get their outcomes in that order of precedence.
 */
#include "communication/ReadBackVerification.h"

#include "communication/Ccommunicationcontroller.h"
#include "description/VirtualRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <exception>

namespace ReadBackVerification {

using namespace Cregisterslogiccontroller;

QString OutcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::Match:
        return QStringLiteral("match");
    case Outcome::Mismatch:
        return QStringLiteral("mismatch");
    case Outcome::NotRead:
        return QStringLiteral("not read");
    case Outcome::Skipped:
        return QStringLiteral("skipped (dynamic)");
    case Outcome::NotReadBack:
        return QStringLiteral("not readable (password)");
    }
    // Reached only for a value outside the enumerators; an empty text.
    return QString();
}

QString ShownOutcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::Match:
        return Ctranslationcontroller::GetString(TextId::ReadBackMatch);
    case Outcome::Mismatch:
        return Ctranslationcontroller::GetString(TextId::ReadBackMismatch);
    case Outcome::NotRead:
        return Ctranslationcontroller::GetString(TextId::ReadBackNotRead);
    case Outcome::Skipped:
        return Ctranslationcontroller::GetString(TextId::ReadBackSkipped);
    case Outcome::NotReadBack:
        return Ctranslationcontroller::GetString(TextId::ReadBackNotReadable);
    }
    return QString();
}

namespace {

bool IsVirtual(const QString& identifier) {
    // Decided by the register object's dynamic type; an identifier FindRegister yields null for
    // counts as not virtual.
    return dynamic_cast<const VirtualRegister*>(FindRegister(identifier).get()) != nullptr;
}

bool Equal(const QString& identifier, RawValue expected, RawValue actual) {
    if (IsVirtual(identifier))
        return expected == actual;
    // A physical register is compared in its low 16 bits, so any higher bits of either value are
    // ignored; a virtual one is compared whole.
    return static_cast<quint16>(expected) == static_cast<quint16>(actual);
}

// Reads everything at once; on failure register by register, keeping what could be read.
Ccommunicationcontroller::ResultCode ReadAll(const RegisterIdentifications& list) {
    const Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ReadRegisters(list);
    if (code == Ccommunicationcontroller::ResultCode::Success)
        return code;
    // Each register that answers is stored; one that does not is reported as not read.
    for (const RegisterIdentification& item : list)
        (void)Ccommunicationcontroller::ReadRegisters({item});
    return code;
}

} // namespace

// Skipped and NotReadBack never fail the result; a result without checks passes.
bool Result::Passed() const {
    for (const Check& check : checks)
        if (check.outcome == Outcome::Mismatch || check.outcome == Outcome::NotRead)
            return false;
    return true;
}

Result Verify(const RegisterIdentifications& registers, const RawValues& expected) {
    Result outcome;
    std::vector<bool> dynamic;
    for (const RegisterIdentification& item : registers)
        dynamic.push_back(IsDynamic(item.GetUniqueIdentifier()));
    const QString passwordRegister = Cconfigurationcontroller::GetCurrentDevice()
                                         .GetRegisters()
                                         .GetProtection()
                                         .GetPersonalization();

    RegisterIdentifications toRead;
    for (const RegisterIdentification& item : registers)
        if (!IsVirtual(item.GetUniqueIdentifier()))
            toRead.push_back(item);
    // Virtual registers are not read themselves, only their parts, which follow the physical
    // registers in the list.
    for (const RegisterIdentification& part : ExpandCompositions(registers))
        toRead.push_back(part);
    for (const RegisterIdentification& item : toRead)
        SetCachedValue(item.GetUniqueIdentifier(), NoValue);
    // Both loops are needed: the virtual registers are absent from toRead, and without clearing
    // them a value from an earlier read could be reported as read back.
    for (const RegisterIdentification& item : registers)
        SetCachedValue(item.GetUniqueIdentifier(), NoValue);
    outcome.code = ReadAll(toRead);

    for (size_t i = 0; i < registers.size(); ++i) {
        Check check;
        check.identifier = registers[i].GetUniqueIdentifier();
        // expected is indexed in step with registers, so it must hold at least as many values.
        check.expected = expected[i];
        if (IsVirtual(check.identifier)) {
            try {
                ComposeVirtualValue(check.identifier);
            } catch (const std::exception&) {
                // A part without a value: the register was not read whole.
            }
        }
        // A virtual register whose composing threw keeps the NoValue set above and is reported as
        // not read.
        check.actual = GetCachedValue(check.identifier);
        // The password test comes first, so it wins over the dynamic and not-read outcomes.
        if (check.identifier == passwordRegister) {
            // Neither value is kept: what goes into a record or a log must not hold it.
            check.outcome = Outcome::NotReadBack;
            check.expected = NoValue;
            check.actual = NoValue;
        } else if (dynamic[i])
            check.outcome = Outcome::Skipped;
        else if (check.actual == NoValue)
            check.outcome = Outcome::NotRead;
        else
            check.outcome = Equal(check.identifier, check.expected, check.actual)
                                ? Outcome::Match
                                : Outcome::Mismatch;
        outcome.checks.push_back(check);
    }
    return outcome;
}

} // namespace ReadBackVerification
