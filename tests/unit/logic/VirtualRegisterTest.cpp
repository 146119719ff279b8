#include "LogicTestRegisters.h"
#include "TestDevices.h"

#include "foundation/ApplicationError.h"

namespace {

namespace Logic = Cregisterslogiccontroller;
using Logic::NoValue;
using Logic::RawValue;
using namespace LogicTest;

using VirtualRegisters = ::LogicTest::LogicTest;

void UseVirtualDevice() {
    UseDevice({RegisterSpec("LOW", 1), RegisterSpec("HIGH", 2), RegisterSpec("CODE", 3).Type("BCD"),
               RegisterSpec("PLAIN", 4), RegisterSpec("TOTAL").Parts({"LOW", "HIGH"}),
               RegisterSpec("CODED").Parts({"CODE", "PLAIN"}),
               RegisterSpec("HEXTOTAL").Type("hexa").Parts({"LOW", "HIGH"}),
               RegisterSpec("EMPTY").Parts({})});
}

RawValue Composed(RawValue low, RawValue high) {
    Store("LOW", low);
    Store("HIGH", high);
    Logic::ComposeVirtualValue(QStringLiteral("TOTAL"));
    return Logic::GetCachedValue(QStringLiteral("TOTAL"));
}

TEST_F(VirtualRegisters, ValuesAreComposedFromTheirParts) {
    UseVirtualDevice();
    EXPECT_EQ(Composed(78, 12), 12 * 10000 + 78);
    EXPECT_EQ(Composed(7, 0), 7);
    EXPECT_EQ(Composed(1234, 5678), 56781234);
    EXPECT_EQ(Composed(12345, 1), 112345); // more than four digits shift the others
    // A "BCD" part contributes its shown digits: hexadecimal 0012 gives 12.
    Store("CODE", 0x0012);
    Store("PLAIN", 3);
    Logic::ComposeVirtualValue(QStringLiteral("CODED"));
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("CODED")), 30012);
    // A part without a value (a read that failed half-way) leaves no value, never digits made
    // up for it: an unread "BCD" part would otherwise show as some digits. Like any register
    // not read, that is no failure: the register shows empty.
    Store("HIGH", NoValue);
    EXPECT_NO_THROW(Logic::ComposeVirtualValue(QStringLiteral("TOTAL")));
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("TOTAL")), NoValue);
    EXPECT_EQ(Logic::DisplayText(QStringLiteral("TOTAL")), QString());
    Store("CODE", NoValue);
    EXPECT_NO_THROW(Logic::ComposeVirtualValue(QStringLiteral("CODED")));
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("CODED")), NoValue);
    // Physical registers and registers without parts are left alone.
    Logic::ComposeVirtualValue(QStringLiteral("PLAIN"));
    Logic::ComposeVirtualValue(QStringLiteral("EMPTY"));
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PLAIN")), 3);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("EMPTY")), NoValue);
}

TEST_F(VirtualRegisters, WritingAVirtualRegisterWritesItsParts) {
    UseVirtualDevice();
    const auto list = IdentifierList({"PLAIN", "TOTAL", "NONE", "CODED", "EMPTY"});
    const auto expanded = Logic::ExpandCompositions(list);
    EXPECT_EQ(expanded, IdentifierList({"LOW", "HIGH", "CODE", "PLAIN"}));
    EXPECT_EQ(Logic::SplitVirtualValues(list, {5, 56781234, 1, 7, 9}),
              Logic::RawValues({1234, 5678, 7, 0}));
    EXPECT_EQ(Logic::SplitVirtualValues(IdentifierList({"TOTAL"}), {120078}),
              Logic::RawValues({78, 12}));
    // The register's own type reads the decimal text of the value: "hexa" reads 10 as 16.
    EXPECT_EQ(Logic::SplitVirtualValues(IdentifierList({"HEXTOTAL"}), {10}),
              Logic::RawValues({16, 0}));
}

TEST_F(VirtualRegisters, ValuesThatDoNotFitThePartsAreRefused) {
    UseVirtualDevice();
    for (RawValue value : {123456789LL, -5LL, NoValue})
        EXPECT_THROW(Logic::SplitVirtualValues(IdentifierList({"TOTAL"}), {value}),
                     ApplicationError)
            << value;
    EXPECT_EQ(Logic::SplitVirtualValues(IdentifierList({"TOTAL"}), {99999999}),
              Logic::RawValues({9999, 9999}));
}

} // namespace
