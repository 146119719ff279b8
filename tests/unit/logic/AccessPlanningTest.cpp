/*
 * Checks how the register logic finds the registers that an identifier's rules refer to, the
 * dependencies of a screen, and the first register with a given identifier. Every test runs once
 * for each lookup way through BothWays. Registers are declared with RegisterSpec and installed as
 * the current device by UseDevice. Results are compared as ordered lists of unique identifiers.
 */
#include "LogicTestRegisters.h"
#include "TestDevices.h"

#include "description/PhysicalRegister.h"

namespace {

namespace Logic = Cregisterslogiccontroller;
using namespace LogicTest;

// Flattens the returned identifications to their unique identifiers, so that whole lists, order
// included, can be compared with EXPECT_EQ.
QStringList Identifiers(const RegisterIdentifications& list) {
    QStringList identifiers;
    for (const auto& entry : list)
        identifiers.append(entry.GetUniqueIdentifier());
    return identifiers;
}

using AccessPlanning = BothWays;
// Instantiates each TEST_P below for every lookup way, so indexed and literal lookups must give
// the same answers.
LOGIC_TEST_BOTH_WAYS(AccessPlanning);

TEST_P(AccessPlanning, ReferencesAreIdentifiersFoundAsSubstrings) {
    UseDevice({RegisterSpec("MODE"), RegisterSpec("LEVEL"), RegisterSpec("TEMP"),
               RegisterSpec("TEMP2"), RegisterSpec("W").Writable(Text("MODE=2 & LEVEL>TEMP"))});
    // TEMP2 is absent because the text never contains it, and W's own identifier is not listed.
    EXPECT_EQ(Identifiers(Logic::ReferencedRegisters(QStringLiteral("W"))),
              QStringList({"MODE", "LEVEL", "TEMP"}));

    // A register named E is found inside the word LEVEL.
    UseDevice({RegisterSpec("MODE"), RegisterSpec("LEVEL"), RegisterSpec("TEMP"),
               RegisterSpec("TEMP2"), RegisterSpec("W").Writable(Text("MODE=2 & LEVEL>TEMP")),
               RegisterSpec("E")});
    // E comes last, after TEMP, although its match lies inside LEVEL: within one text, matches
    // follow the device's register order, not their position in the text.
    EXPECT_EQ(Identifiers(Logic::ReferencedRegisters(QStringLiteral("W"))),
              QStringList({"MODE", "LEVEL", "TEMP", "E"}));
}

TEST_P(AccessPlanning, TextsAreGatheredInRuleOrder) {
    UseDevice({RegisterSpec("A"), RegisterSpec("B"), RegisterSpec("C"), RegisterSpec("D"),
               RegisterSpec("F"), RegisterSpec("G"), RegisterSpec("H"), RegisterSpec("K"),
               RegisterSpec("P1"), RegisterSpec("P2"), RegisterSpec("mode"), RegisterSpec("N"),
               RegisterSpec("R")
                   .Displayable(If("H", Text("G"), Switch("F", {{"1", Text("K")}}, Text("D"))))
                   .Writable(Text("C+R+N"))
                   .Dynamic(Text("N+MODE"))
                   .Limits(Text("VALUE>=B"), Plain())
                   .Formulae(Plain(), Text("VALUE*A"))
                   .Representation(Decimals("P2"))
                   .Parts({"P1", "C"})});
    // Writable, Displayable (If: condition, then, else; Switch: selector, cases, default), the
    // limits, the formulae, the exponent, the parts. Dynamic and the own identifier are not
    // gathered, and "mode" differs in letter case from MODE. The A of the lower limit is the
    // one in the word VALUE.
    EXPECT_EQ(Identifiers(Logic::ReferencedRegisters(QStringLiteral("R"))),
              QStringList({"C", "N", "H", "G", "F", "K", "D", "A", "B", "P2", "P1"}));
    // An identifier with no register gives an empty list, not an error.
    EXPECT_TRUE(Logic::ReferencedRegisters(QStringLiteral("NONE")).empty());
}

TEST_P(AccessPlanning, DependenciesOfAScreen) {
    UseDevice({RegisterSpec("A").Writable(Text("B=1")), RegisterSpec("B").Writable(Text("A=1")),
               RegisterSpec("C").Displayable(Text("D+A")), RegisterSpec("D")});
    // A and B name each other, yet each appears only once.
    EXPECT_EQ(Identifiers(Logic::CollectDependencies(IdentifierList({"A", "B"}), false)),
              QStringList({"B", "A"}));
    // With the flag set, dependencies that are already in the given list are dropped, and here
    // both of them are.
    EXPECT_TRUE(Logic::CollectDependencies(IdentifierList({"A", "B"}), true).empty());
    // C's text D+A gives A and then D in device order; A adds B, and B's reference back to A is
    // not repeated.
    EXPECT_EQ(Identifiers(Logic::CollectDependencies(IdentifierList({"C", "A", "B"}), false)),
              QStringList({"A", "D", "B"}));
    // A is dropped because it is already on the screen, which leaves C's D and A's B.
    EXPECT_EQ(Identifiers(Logic::CollectDependencies(IdentifierList({"C", "A"}), true)),
              QStringList({"D", "B"}));
}

TEST_P(AccessPlanning, FindsTheFirstRegisterOfAnIdentifier) {
    // Two registers share the identifier A, at addresses 1 and 3; the lookup must return the one
    // declared first.
    UseDevice({RegisterSpec("A", 1), RegisterSpec("B", 2), RegisterSpec("A", 3)});
    const RegisterPtr found = Logic::FindRegister(QStringLiteral("A"));
    ASSERT_NE(found->GetInformation(), nullptr);
    EXPECT_EQ(dynamic_cast<const PhysicalRegister&>(*found).GetPhysicalInformation().GetAddress(),
              1);
    // Lookup is case sensitive, and a miss gives a register whose information is null rather than
    // a null pointer.
    EXPECT_EQ(Logic::FindRegister(QStringLiteral("a"))->GetInformation(), nullptr);
}

} // namespace
