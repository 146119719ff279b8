/*
 * Builds in-memory devices for the logic tests. Small helpers turn C strings into statements and
 * representations. RegisterSpec gathers one register's rules through chained setters that start
 * from defaults, and Build turns it into a physical or a virtual register. MakeDevice and
 * UseDevice install a list of registers as the current device, and Store puts values into the
 * logic cache. The fixtures' SetUp and TearDown reset the configuration, translation and logic
 * controllers and the locale, so no test sees another's state.
 */
#include "LogicTestRegisters.h"

#include "description/DecimalFormatting.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/PhysicalRegister.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

namespace LogicTest {

// A statement with no text; the access tests show it counts as false for access rules and does not
// restrict a limit.
StatementPtr Plain() {
    return std::make_shared<Statement>();
}

StatementPtr Text(const char* expression) {
    return std::make_shared<Expression>(QString::fromUtf8(expression));
}

// The condition becomes an Expression, and both branches are moved in.
StatementPtr If(const char* condition, StatementPtr thenStatement, StatementPtr elseStatement) {
    return std::make_shared<IfConditional>(Expression(QString::fromUtf8(condition)),
                                           std::move(thenStatement), std::move(elseStatement));
}

// Cases keep the order given; the constructor takes the default before the branches.
StatementPtr Switch(const char* selector,
                    const std::vector<std::pair<const char*, StatementPtr>>& cases,
                    StatementPtr defaultCase) {
    std::vector<Case> branches;
    branches.reserve(cases.size());

    // The statement pointer is copied because cases is const.
    for (auto& [value, statement] : cases)
        branches.emplace_back(QString::fromUtf8(value), statement);
    return std::make_shared<SwitchConditional>(Expression(QString::fromUtf8(selector)),
                                               std::move(defaultCase), std::move(branches));
}

// Value-to-text associations, kept in the order given.
ComplexRepresentationPtr
Choices(const std::vector<std::pair<const char*, const char*>>& associations) {
    std::vector<Association> list;
    list.reserve(associations.size());

    for (const auto& [value, representation] : associations)
        list.emplace_back(QString::fromUtf8(value), QString::fromUtf8(representation));
    return std::make_shared<Enumeration>(std::move(list));
}

// The exponent is expression text, which is why ReferencedRegisters gathers P2 from
// Decimals("P2").
ComplexRepresentationPtr Decimals(const char* exponent) {
    return std::make_shared<DecimalFormatting>(QString::fromUtf8(exponent));
}

// Defaults: writable and displayable "true", dynamic "false", both limits "true", plain formulae,
// a bare ComplexRepresentation and empty before and after rules.
RegisterSpec::RegisterSpec(const char* identifier, int address)
    : identifier(QString::fromUtf8(identifier)), address(address), writable(Text("true")),
      displayable(Text("true")), dynamic(Text("false")), lower(Text("true")), upper(Text("true")),
      transformation(Plain()), reverse(Plain()),
      representation(std::make_shared<ComplexRepresentation>()),
      before(std::make_shared<BeforeWriteRule>()), after(std::make_shared<AfterWriteRule>()) {}

// Each setter replaces its field and returns *this, so calls chain, as in
// RegisterSpec("A").Writable(...).Displayable(...).
RegisterSpec& RegisterSpec::Writable(StatementPtr statement) {
    writable = std::move(statement);
    return *this;
}
RegisterSpec& RegisterSpec::Displayable(StatementPtr statement) {
    displayable = std::move(statement);
    return *this;
}
RegisterSpec& RegisterSpec::Dynamic(StatementPtr statement) {
    dynamic = std::move(statement);
    return *this;
}
RegisterSpec& RegisterSpec::Limits(StatementPtr lowerLimit, StatementPtr upperLimit) {
    lower = std::move(lowerLimit);
    upper = std::move(upperLimit);
    return *this;
}
RegisterSpec& RegisterSpec::Formulae(StatementPtr transformationFormulae,
                                     StatementPtr reverseFormulae) {
    transformation = std::move(transformationFormulae);
    reverse = std::move(reverseFormulae);
    return *this;
}
// Takes the target before the source, while Build passes the source first to TypeConversion.
RegisterSpec& RegisterSpec::Type(const char* target, const char* source) {
    targetType = QString::fromUtf8(target);
    sourceType = QString::fromUtf8(source);
    return *this;
}
RegisterSpec& RegisterSpec::Representation(ComplexRepresentationPtr complexRepresentation) {
    representation = std::move(complexRepresentation);
    return *this;
}
RegisterSpec& RegisterSpec::Affixes(const char* prefixText, const char* suffixText) {
    prefix = QString::fromUtf8(prefixText);
    suffix = QString::fromUtf8(suffixText);
    return *this;
}
RegisterSpec& RegisterSpec::Before(BeforeWriteRulePtr rule) {
    before = std::move(rule);
    return *this;
}
RegisterSpec& RegisterSpec::After(AfterWriteRulePtr rule) {
    after = std::move(rule);
    return *this;
}
// Marks the spec virtual and appends parts, so a second call extends the list; address is then
// unused.
RegisterSpec& RegisterSpec::Parts(const std::vector<const char*>& identifiers) {
    isVirtual = true;
    for (const char* part : identifiers)
        parts.push_back(QString::fromUtf8(part));
    return *this;
}

RegisterPtr RegisterSpec::Build() const {
    // The dependency's text is empty, and only the before and after rules are set.
    SpecialDependency dependency(QString(), before, after);
    Constraints constraints(Access(writable, displayable, dynamic), Range(lower, upper));
    VisualFormatting formatting(TypeConversion(sourceType, targetType),
                                ValueTransformation(transformation, reverse), representation,
                                AffixAppend(prefix, suffix));
    // Each part becomes a Concatenation whose expression is VALUE.
    if (isVirtual) {
        std::vector<Concatenation> concatenations;
        for (const QString& part : parts)
            concatenations.emplace_back(part, Expression(QStringLiteral("VALUE")));
        // The identifier fills the information's first three text fields, and the fourth stays
        // empty.
        return std::make_shared<VirtualRegister>(
            dependency, constraints, formatting,
            VirtualInformation(identifier, identifier, identifier, QString()),
            std::make_shared<Composition>(std::move(concatenations)));
    }
    // The address is converted to 16 bits, so values outside 0 to 65535 wrap modulo 65536.
    return std::make_shared<PhysicalRegister>(
        dependency, constraints, formatting,
        PhysicalInformation(identifier, identifier, identifier, QString(),
                            static_cast<std::uint16_t>(address)));
}

// Registers keep their spec order, which FindRegister's first-match test relies on. The
// identification is fixed at 7, 1, 1, 1, and all register groups except the main list are empty.
Device MakeDevice(const std::vector<RegisterSpec>& registers) {
    RegisterList list;
    for (const RegisterSpec& spec : registers)
        list.push_back(spec.Build());
    return Device(DeviceIdentification(7, 1, 1, 1), About(), QString(),
                  DeviceRegisters(std::move(list), IdentificationRegisters(),
                                  CommunicationRegisters(), ProtectionRegisters()),
                  Communication());
}

// Replaces whatever device the configuration controller held before.
void UseDevice(const std::vector<RegisterSpec>& registers) {
    Cconfigurationcontroller::SetCurrentDevice(MakeDevice(registers));
}

void Store(const char* identifier, Cregisterslogiccontroller::RawValue value) {
    Cregisterslogiccontroller::SetCachedValue(QString::fromUtf8(identifier), value);
}

namespace {

// Shared by both fixtures, so every logic test starts and ends from the same cleared state and the
// C locale.
void ResetAll() {
    Cconfigurationcontroller::ResetForTests();
    Ctranslationcontroller::ResetForTests();
    Cregisterslogiccontroller::ResetForTests();
    QLocale::setDefault(QLocale::c());
}

} // namespace

void LogicTest::SetUp() {
    ResetAll();
}
void LogicTest::TearDown() {
    ResetAll();
}

// The lookup way is set after the reset, from the test's parameter.
void BothWays::SetUp() {
    ResetAll();
    RegisterLookup::SetWay(GetParam());
}
void BothWays::TearDown() {
    ResetAll();
}

// Names each instantiated test by its way; any value other than Indexed is labelled Literal.
std::string WayName(const ::testing::TestParamInfo<RegisterLookup::Way>& info) {
    return info.param == RegisterLookup::Way::Indexed ? "Indexed" : "Literal";
}

} // namespace LogicTest
