#pragma once

#include "description/AfterWriteRule.h"
#include "description/BeforeWriteRule.h"
#include "description/ComplexRepresentation.h"
#include "description/Device.h"
#include "description/Statement.h"
#include "logic/Cregisterslogiccontroller.h"
#include "logic/RegisterLookup.h"

#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Registers and devices for the register logic tests, written as briefly as a table row.
namespace LogicTest {

StatementPtr Plain();
StatementPtr Text(const char* expression);
StatementPtr If(const char* condition, StatementPtr thenStatement, StatementPtr elseStatement);
StatementPtr Switch(const char* selector,
                    const std::vector<std::pair<const char*, StatementPtr>>& cases,
                    StatementPtr defaultCase);
ComplexRepresentationPtr
Choices(const std::vector<std::pair<const char*, const char*>>& associations);
ComplexRepresentationPtr Decimals(const char* exponent);

// A register as the readers make it when a description leaves the rules out: writable,
// displayable, not dynamic, no limits, no formulae, no representation.
class RegisterSpec {
public:
    explicit RegisterSpec(const char* identifier, int address = -1);

    RegisterSpec& Writable(StatementPtr statement);
    RegisterSpec& Displayable(StatementPtr statement);
    RegisterSpec& Dynamic(StatementPtr statement);
    RegisterSpec& Limits(StatementPtr lower, StatementPtr upper);
    RegisterSpec& Formulae(StatementPtr transformation, StatementPtr reverse);
    RegisterSpec& Type(const char* targetType, const char* sourceType = "int");
    RegisterSpec& Representation(ComplexRepresentationPtr representation);
    RegisterSpec& Affixes(const char* prefix, const char* suffix);
    RegisterSpec& Before(BeforeWriteRulePtr rule);
    RegisterSpec& After(AfterWriteRulePtr rule);
    // Makes it a virtual register with these parts (each with the expression VALUE).
    RegisterSpec& Parts(const std::vector<const char*>& identifiers);

    [[nodiscard]] RegisterPtr Build() const;

private:
    QString identifier;
    int address;
    StatementPtr writable, displayable, dynamic, lower, upper, transformation, reverse;
    QString sourceType = QStringLiteral("int"), targetType = QStringLiteral("int");
    ComplexRepresentationPtr representation;
    QString prefix, suffix;
    BeforeWriteRulePtr before;
    AfterWriteRulePtr after;
    bool isVirtual = false;
    std::vector<QString> parts;
};

// Makes a device of these registers the current device (which empties the value store).
void UseDevice(const std::vector<RegisterSpec>& registers);
Device MakeDevice(const std::vector<RegisterSpec>& registers);

void Store(const char* identifier, Cregisterslogiccontroller::RawValue value);

// Resets every controller the register logic touches, and the locale, around each test.
class LogicTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same, run once for each way of looking registers up: both must behave alike.
class BothWays : public ::testing::TestWithParam<RegisterLookup::Way> {
protected:
    void SetUp() override;
    void TearDown() override;
};

std::string WayName(const ::testing::TestParamInfo<RegisterLookup::Way>& info);

} // namespace LogicTest

#define LOGIC_TEST_BOTH_WAYS(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Ways, Suite,                                                                               \
        ::testing::Values(RegisterLookup::Way::Indexed, RegisterLookup::Way::Literal),             \
        ::LogicTest::WayName)
