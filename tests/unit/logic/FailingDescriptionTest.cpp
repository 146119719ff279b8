// Descriptions whose rules cannot be evaluated for some values: each failure is an error whose
// text says what went wrong and where, and the register logic stays usable afterwards (the
// store unchanged, the other registers still shown, the same register shown once the values
// allow it).
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/ApplicationError.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/ProcessState.h"
#include "logic/Cregisterslogiccontroller.h"
#include "logic/EExpressionParserError.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace Logic = Cregisterslogiccontroller;

// Each test loads a fixture folder holding exactly one description, makes it the current device,
// and then drives the register logic with cached values. SetUp and TearDown reset the shared
// controller state around each test.
class FailingDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The C locale fixes number formatting for expected texts such as "0" and "3"; TearDown
        // restores the system locale.
        QLocale::setDefault(QLocale::c());
        Cconfigurationcontroller::ResetForTests();
        Logic::ResetForTests();
    }
    void TearDown() override {
        Logic::ResetForTests();
        // Process state is reset too, after the logic has been cleared.
        ResetProcessStateForTests();
        QLocale::setDefault(QLocale::system());
    }

    static void UseDescription(const QString& folder) {
        const std::vector<Device> devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(
            TestPaths::Fixtures("descriptors/" + folder));
        ASSERT_EQ(devices.size(), 1u);
        Cconfigurationcontroller::SetCurrentDevice(devices.front());
    }

    // The text of the error the step raises; empty when it raises none (or another kind).
    static QString ErrorOf(const std::function<void()>& step) {
        // Parser errors give their what() text and ApplicationError gives its Message; any other
        // exception propagates and fails the test.
        try {
            step();
        } catch (const EExpressionParserError& error) {
            return QString::fromUtf8(error.what());
        } catch (const ApplicationError& error) {
            return error.Message();
        }
        return QString();
    }

    static void Store(const char* identifier, Logic::RawValue value) {
        // Converts as Latin-1, which is enough for the ASCII identifiers used here.
        Logic::SetCachedValue(QString::fromLatin1(identifier), value);
    }
};

TEST_F(FailingDescriptionTest, AFormulaDividingByZeroNamesItsExpressionAndChangesNothing) {
    UseDescription("failing-rules");
    // DIVISOR 0 makes RATIO's display divide by zero, and the error text must name the failing
    // expression.
    Store("DIVISOR", 0);
    Store("RATIO", 10);

    const QString shown = ErrorOf([] { Logic::DisplayText("RATIO"); });
    EXPECT_TRUE(shown.contains("Division by zero")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("VALUE/DIVISOR")) << shown.toStdString();
    // The lower limit is evaluated directly with 5, and its error must name LN(DIVISOR).
    const QString limit = ErrorOf([] {
        Logic::EvaluateStatement(
            Logic::FindRegister("RATIO")->GetConstraints().GetRange().GetLowerLimit(), 5);
    });
    EXPECT_TRUE(limit.contains("LN(DIVISOR)")) << limit.toStdString();

    // After both failures the cached values are unchanged and an unaffected register still
    // displays.
    EXPECT_EQ(Logic::GetCachedValue("RATIO"), 10);
    EXPECT_EQ(Logic::GetCachedValue("DIVISOR"), 0);
    EXPECT_EQ(Logic::DisplayText("DIVISOR"), "0");
    // Once the divisor allows it, the same register displays again.
    Store("DIVISOR", 4);
    EXPECT_EQ(Logic::DisplayText("RATIO"), "3");
}

TEST_F(FailingDescriptionTest, ACompositionOverAPartWithoutValueLeavesTheRegisterUnread) {
    UseDescription("failing-rules");
    // SERIAL_HIGH is never stored, so composition raises no error; it clears SERIAL's earlier 99
    // to NoValue and leaves its display empty.
    Store("SERIAL_LOW", 5678);
    Store("SERIAL", 99);

    EXPECT_EQ(ErrorOf([] { Logic::ComposeVirtualValue("SERIAL"); }), QString());
    EXPECT_EQ(Logic::GetCachedValue("SERIAL"), Logic::NoValue) << "no stale value stays";
    EXPECT_EQ(Logic::DisplayText("SERIAL"), QString());

    // With both parts cached, composition succeeds and the display shows the combined value.
    Store("SERIAL_HIGH", 1234);
    Logic::ComposeVirtualValue("SERIAL");
    EXPECT_EQ(Logic::DisplayText("SERIAL"), "12345678");
}

TEST_F(FailingDescriptionTest, AnIdentifierTheEvaluatorCannotDefineIsNamedByEveryEvaluation) {
    // This fixture refers to SERIAL-HIGH, which the evaluator cannot define, so every evaluating
    // step must fail with an error naming it.
    UseDescription("undefinable-identifier");
    Store("DIVISOR", 4);
    Store("RATIO", 12);

    // Displaying, evaluating an unrelated constant and parsing input all fail in the same way.
    for (const auto& step : std::vector<std::function<void()>>{
             [] { Logic::DisplayText("RATIO"); }, [] { Logic::EvaluateExpression("TRUE", 0); },
             [] { Logic::ParseText("RATIO", "3"); }}) {
        const QString text = ErrorOf(step);
        EXPECT_TRUE(text.contains("SERIAL-HIGH")) << text.toStdString();
    }
    // What needs no evaluation still works.
    EXPECT_EQ(Logic::DisplayText("DIVISOR"), "4");
    // Composition reads SERIAL-HIGH from the cache without evaluating it: parts 2 and 1 give
    // 20001.
    Store("SERIAL_LOW", 1);
    Store("SERIAL-HIGH", 2);
    Logic::ComposeVirtualValue("SERIAL");
    EXPECT_EQ(Logic::GetCachedValue("SERIAL"), 20001);
}

} // namespace
