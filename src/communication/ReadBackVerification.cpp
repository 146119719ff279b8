#include "communication/ReadBackVerification.h"

#include "communication/Ccommunicationcontroller.h"
#include "description/VirtualRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <exception>

namespace ReadBackVerification {

using namespace Cregisterslogiccontroller;

QString ResultText(Result result) {
    switch (result) {
    case Result::Match:
        return QStringLiteral("match");
    case Result::Mismatch:
        return QStringLiteral("mismatch");
    case Result::NotRead:
        return QStringLiteral("not read");
    case Result::Skipped:
        return QStringLiteral("skipped (dynamic)");
    case Result::NotReadBack:
        return QStringLiteral("not readable (password)");
    }
    return QString();
}

QString ShownResultText(Result result) {
    switch (result) {
    case Result::Match:
        return Ctranslationcontroller::GetString(TextId::ReadBackMatch);
    case Result::Mismatch:
        return Ctranslationcontroller::GetString(TextId::ReadBackMismatch);
    case Result::NotRead:
        return Ctranslationcontroller::GetString(TextId::ReadBackNotRead);
    case Result::Skipped:
        return Ctranslationcontroller::GetString(TextId::ReadBackSkipped);
    case Result::NotReadBack:
        return Ctranslationcontroller::GetString(TextId::ReadBackNotReadable);
    }
    return QString();
}

namespace {

bool IsVirtual(const QString& identifier) {
    return dynamic_cast<const VirtualRegister*>(FindRegister(identifier).get()) != nullptr;
}

bool Equal(const QString& identifier, RawValue expected, RawValue actual) {
    if (IsVirtual(identifier))
        return expected == actual;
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

bool Outcome::Passed() const {
    for (const Check& check : checks)
        if (check.result == Result::Mismatch || check.result == Result::NotRead)
            return false;
    return true;
}

Outcome Verify(const RegisterIdentifications& registers, const RawValues& expected) {
    Outcome outcome;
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
    for (const RegisterIdentification& part : ExpandCompositions(registers))
        toRead.push_back(part);
    for (const RegisterIdentification& item : toRead)
        SetCachedValue(item.GetUniqueIdentifier(), NoValue);
    for (const RegisterIdentification& item : registers)
        SetCachedValue(item.GetUniqueIdentifier(), NoValue);
    outcome.code = ReadAll(toRead);

    for (size_t i = 0; i < registers.size(); ++i) {
        Check check;
        check.identifier = registers[i].GetUniqueIdentifier();
        check.expected = expected[i];
        if (IsVirtual(check.identifier)) {
            try {
                ComposeVirtualValue(check.identifier);
            } catch (const std::exception&) {
                // A part without a value: the register was not read whole.
            }
        }
        check.actual = GetCachedValue(check.identifier);
        if (check.identifier == passwordRegister) {
            // Neither value is kept: what goes into a record or a log must not hold it.
            check.result = Result::NotReadBack;
            check.expected = NoValue;
            check.actual = NoValue;
        } else if (dynamic[i])
            check.result = Result::Skipped;
        else if (check.actual == NoValue)
            check.result = Result::NotRead;
        else
            check.result = Equal(check.identifier, check.expected, check.actual) ? Result::Match
                                                                                 : Result::Mismatch;
        outcome.checks.push_back(check);
    }
    return outcome;
}

} // namespace ReadBackVerification
