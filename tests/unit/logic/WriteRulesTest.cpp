/*
 * Checks the rules attached to registers around a write. Logic::ConfirmBeforeWrite asks the
 * installed WriteConfirmation callback only for registers with a RequestUserConfirmation rule.
 * Logic::ApplyAfterWrite discards cached values by register name or address interval. Forget and
 * Addresses build the two after-write rule kinds. Both tests run under every parameter of the
 * BothWays fixture.
 */
#include "LogicTestRegisters.h"

#include "description/AddressInterval.h"
#include "description/PreWriteValidation.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/WriteConfirmation.h"

#include <TestPaths.h>

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using namespace LogicTest;

using WriteRules = BothWays;
// Instantiates the parameterized suite for WriteRules so each TEST_P runs once per fixture
// parameter.
LOGIC_TEST_BOTH_WAYS(WriteRules);

AfterWriteRulePtr Forget(std::vector<QString> identifiers) {
    return std::make_shared<RegistersList>(std::move(identifiers));
}

AfterWriteRulePtr Addresses(std::int32_t first, std::int32_t last) {
    return std::make_shared<AddressInterval>(first, last);
}

// The fixture language files map the rule's message to its text in language 1, which is why the
// expected prompt differs from the text given to the rule.
TEST_P(WriteRules, ConfirmationIsAskedOnlyWhereARuleSaysSo) {
    ApplicationFolder::SetOverride(TestPaths::Fixtures(QStringLiteral("logic/messages")));
    Ctranslationcontroller::LoadLanguageFiles();
    ApplicationFolder::SetOverride(QString());
    Cconfigurationcontroller::SetLanguage(1);
    UseDevice({RegisterSpec("ADDRESS").Before(std::make_shared<RequestUserConfirmation>(
                   QStringLiteral("Confirmar a troca de endereço?"))),
               RegisterSpec("PLAIN"),
               RegisterSpec("FAMILY").Before(std::make_shared<PreWriteValidation>())});

    QStringList asked;
    bool answer = true;
    // The callback records each message it is asked and returns the current answer, so the test
    // can flip the outcome between calls.
    WriteConfirmation::Install([&](const QString& message) {
        asked.append(message);
        return answer;
    });
    EXPECT_TRUE(Logic::ConfirmBeforeWrite(QStringLiteral("PLAIN")));
    EXPECT_TRUE(Logic::ConfirmBeforeWrite(QStringLiteral("FAMILY")));
    EXPECT_TRUE(Logic::ConfirmBeforeWrite(QStringLiteral("NONE")));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_TRUE(Logic::ConfirmBeforeWrite(QStringLiteral("ADDRESS")));
    answer = false;
    EXPECT_FALSE(Logic::ConfirmBeforeWrite(QStringLiteral("ADDRESS")));
    // The message is shown in the active language.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("Confirm the change of address?")));

    // Nobody to ask: nothing is confirmed.
    WriteConfirmation::Uninstall();
    // Without a callback, a register needing confirmation is refused, while one without such a
    // rule is still allowed.
    EXPECT_FALSE(Logic::ConfirmBeforeWrite(QStringLiteral("ADDRESS")));
    EXPECT_TRUE(Logic::ConfirmBeforeWrite(QStringLiteral("PLAIN")));
}

// Worked cases: BY_NAME discards R99 and the virtual V and ignores UNKNOWN. The interval 100 to
// 102 is inclusive, so it covers R100 and R102 but not R103. A reversed or negative interval
// discards nothing. 65530 to 65636 reaches only TOP at 65535. An empty list, a
// ClearCachedRegisterValues rule, a register without rules and an unknown register discard none of
// these registers.
TEST_P(WriteRules, AfterWriteRulesDiscardStoredValues) {
    UseDevice({RegisterSpec("R99", 99), RegisterSpec("R100", 100), RegisterSpec("R102", 102),
               RegisterSpec("R103", 103), RegisterSpec("TOP", 65535),
               RegisterSpec("V").Parts({"R99"}),
               RegisterSpec("BY_NAME", 1).After(Forget({"R99", "V", "UNKNOWN"})),
               RegisterSpec("BY_ADDRESS", 2).After(Addresses(100, 102)),
               RegisterSpec("REVERSED", 3).After(Addresses(5, 4)),
               RegisterSpec("BEYOND", 4).After(Addresses(65530, 65636)),
               RegisterSpec("NEGATIVE", 5).After(Addresses(-1, -1)),
               RegisterSpec("EMPTY_LIST", 6).After(Forget({})),
               RegisterSpec("FAMILY", 7).After(std::make_shared<ClearCachedRegisterValues>())});
    const char* all[] = {"R99", "R100", "R102", "R103", "TOP", "V"};
    // Every case starts from all six registers holding 1, so a discarded one reads as NoValue.
    const auto storeAll = [&] {
        for (const char* identifier : all)
            Store(identifier, 1);
    };
    const auto discarded = [&] {
        QStringList names;
        for (const char* identifier : all)
            if (Logic::GetCachedValue(QString::fromUtf8(identifier)) == NoValue)
                names.append(QString::fromUtf8(identifier));
        return names;
    };
    const struct {
        const char* writer;
        QStringList discarded;
    } cases[] = {
        {"BY_NAME", {"R99", "V"}},
        {"BY_ADDRESS", {"R100", "R102"}},
        {"REVERSED", {}},
        // Addresses end at 65535: 65536 and above do not wrap onto 0 and up.
        {"BEYOND", {"TOP"}},
        {"NEGATIVE", {}},
        {"EMPTY_LIST", {}},
        {"FAMILY", {}},
        {"R99", {}},
        {"UNKNOWN", {}},
    };
    // ApplyAfterWrite returns true in every case, including registers without rules and unknown
    // ones.
    for (const auto& c : cases) {
        storeAll();
        EXPECT_TRUE(Logic::ApplyAfterWrite(QString::fromUtf8(c.writer)));
        EXPECT_EQ(discarded(), c.discarded) << c.writer;
    }
}

} // namespace
