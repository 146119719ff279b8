/*
 * Builds synthetic device descriptions for the register-logic benchmarks. Build makes a numbered
 * list of physical registers that cycle through ten kinds, each with conditions, limits and
 * formatting that refer to nearby registers by name, and ends it with virtual registers composed
 * from two physical ones. Screen picks identifiers spread over that list, and StoreValues puts a
 * value for each physical register into the register logic's store. Build, Screen and StoreValues
 * therefore need the same register count for their names to match. Tricky and Unnameable are small
 * devices whose names clash by case, repeat, or contain a space.
 */
#include "SyntheticDescription.h"

#include "description/DecimalFormatting.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/PhysicalRegister.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"
#include "logic/Cregisterslogiccontroller.h"

namespace SyntheticDescription {

namespace {

// Ten kinds of register, one after another; the last registers are virtual.
const char* const kinds[] = {"MODE",  "DECIMALS", "LEVEL", "TEMP",    "CODE",
                             "FLAGS", "SERIAL",   "LIMIT", "MAXIMUM", "GAIN"};
// Must equal the number of entries in kinds, since Name indexes that array modulo this count.
constexpr int kindCount = 10;
constexpr int virtualShare = 50; // one register in this many is virtual, at the end

// With 1000 registers this gives 20 virtual and 980 physical.
int VirtualCount(int registerCount) {
    return registerCount / virtualShare;
}

// The kind name plus the index zero-padded to four digits: 23 gives TEMP_0023. A negative index is
// clamped to 0, giving MODE_0000.
QString Name(int index) {
    if (index < 0)
        index = 0;
    return QString::fromLatin1(kinds[index % kindCount]) +
           QStringLiteral("_%1").arg(index, 4, 10, QLatin1Char('0'));
}

// The name of the nearest register of a kind at or before index.
QString Before(int index, int kind) {
    // Steps back by the distance from index's kind to the wanted kind within its group of ten.
    // Index 23 with kind 0 gives 23 - 3 = 20, MODE_0020; with kind 8 it gives 23 - 5 = 18,
    // MAXIMUM_0018.
    int candidate = index - ((index % kindCount) - kind + kindCount) % kindCount;
    // In the first group there may be no earlier register of that kind, so the one in the first
    // group is taken even though it comes after index: index 3 with kind 8 gives -2, then 8,
    // MAXIMUM_0008.
    if (candidate < 0)
        candidate += kindCount;
    return Name(candidate);
}

StatementPtr Text(const QString& text) {
    return std::make_shared<Expression>(text);
}

StatementPtr Plain() {
    return std::make_shared<Statement>();
}

// Defaults: writable and displayable, not dynamic, limits that always hold, no transformation, int
// shown as int, a plain representation and no affixes. RulesOf overrides only what a kind changes.
struct Rules {
    StatementPtr writable = Text(QStringLiteral("TRUE"));
    StatementPtr displayable = Text(QStringLiteral("TRUE"));
    StatementPtr dynamic = Text(QStringLiteral("FALSE"));
    StatementPtr lower = Text(QStringLiteral("TRUE"));
    StatementPtr upper = Text(QStringLiteral("TRUE"));
    StatementPtr transformation = Plain();
    StatementPtr reverse = Plain();
    QString targetType = QStringLiteral("int");
    ComplexRepresentationPtr representation = std::make_shared<ComplexRepresentation>();
    QString prefix, suffix;
};

Rules RulesOf(int index) {
    Rules rules;
    // For every kind that uses them, these are the MODE and DECIMALS registers of the same group
    // of ten.
    const QString mode = Before(index, 0);
    const QString decimals = Before(index, 1);
    switch (index % kindCount) {
    case 0:
        // MODE offers the values 0 to 3 as choices, and its range admits exactly those.
        rules.representation = std::make_shared<Enumeration>(
            std::vector<Association>{{QStringLiteral("0"), QStringLiteral("Off")},
                                     {QStringLiteral("1"), QStringLiteral("Low")},
                                     {QStringLiteral("2"), QStringLiteral("High")},
                                     {QStringLiteral("3"), QStringLiteral("Auto")}});
        rules.lower = Text(QStringLiteral("VALUE >= 0"));
        rules.upper = Text(QStringLiteral("VALUE <= 3"));
        break;
    case 1:
        rules.lower = Text(QStringLiteral("VALUE >= 0"));
        rules.upper = Text(QStringLiteral("VALUE <= 4"));
        break;
    case 2:
        // LEVEL is writable only while its MODE is 1 or 3, and its upper limit is the nearest
        // MAXIMUM. Index 12 gives MAXIMUM_0008, and so does index 2, through the first-group wrap.
        rules.writable = Text(mode + QStringLiteral(" = 1 | ") + mode + QStringLiteral(" = 3"));
        rules.representation = std::make_shared<DecimalFormatting>(decimals);
        rules.lower = Text(QStringLiteral("VALUE >= 0"));
        rules.upper = Text(QStringLiteral("VALUE <= ") + Before(index, 8));
        break;
    case 3:
        // TEMP is shown only while MODE is not 0. It is displayed 400 below the stored value and
        // entered back 400 higher, with one decimal and a C suffix.
        rules.displayable = std::make_shared<IfConditional>(
            Expression(mode + QStringLiteral(" <> 0")), Text(QStringLiteral("TRUE")),
            Text(QStringLiteral("FALSE")));
        rules.transformation = Text(QStringLiteral("VALUE - 400"));
        rules.reverse = Text(QStringLiteral("VALUE + 400"));
        rules.representation = std::make_shared<DecimalFormatting>(QStringLiteral("1"));
        rules.suffix = QStringLiteral(" C");
        break;
    case 4:
        // CODE is shown in hexadecimal with a 0x prefix and is never writable.
        rules.targetType = QStringLiteral("hexa");
        rules.prefix = QStringLiteral("0x");
        rules.writable = Text(QStringLiteral("FALSE"));
        break;
    case 5:
        rules.targetType = QStringLiteral("bin");
        // FLAGS is shown when its group's TEMP has the lowest bit clear or MODE is above 0.
        rules.displayable = Text(QStringLiteral("AND(") + Before(index, 3) +
                                 QStringLiteral(", 1) = 0 | ") + mode + QStringLiteral(" > 0"));
        break;
    case 6:
        rules.targetType = QStringLiteral("BCD");
        break;
    case 7:
        rules.lower = Text(QStringLiteral("VALUE >= 0"));
        // Name(index + 1) is the MAXIMUM right after this LIMIT, and that MAXIMUM's lower limit
        // names this LIMIT back, so each bounds the other.
        rules.upper = Text(QStringLiteral("VALUE <= ") + Name(index + 1));
        break;
    case 8:
        // Writability switches on MODE: 1 is writable, 2 is writable only when the group's LEVEL
        // exceeds 10, and any other value is not writable.
        rules.writable = std::make_shared<SwitchConditional>(
            Expression(mode), Text(QStringLiteral("FALSE")),
            std::vector<Case>{
                Case(QStringLiteral("1"), Text(QStringLiteral("TRUE"))),
                Case(QStringLiteral("2"), Text(Before(index, 2) + QStringLiteral(" > 10")))});
        rules.lower = Text(QStringLiteral("VALUE >= ") + Before(index, 7));
        break;
    default:
        // GAIN shows twice the stored value as a float, is dynamic while MODE is 3, and uses one
        // decimal fewer than its DECIMALS register.
        rules.targetType = QStringLiteral("float");
        rules.transformation = Text(QStringLiteral("VALUE * 2"));
        rules.reverse = Text(QStringLiteral("VALUE / 2"));
        rules.dynamic = Text(mode + QStringLiteral(" = 3"));
        rules.representation =
            std::make_shared<DecimalFormatting>(decimals + QStringLiteral(" - 1"));
        break;
    }
    return rules;
}

// A composition makes a virtual register, and address is then unused; without one the register is
// physical at address. The identifier fills every name field, and the source type is always int.
RegisterPtr Make(const QString& identifier, std::uint16_t address, const Rules& rules,
                 CompositionPtr composition = nullptr) {
    SpecialDependency dependency;
    Constraints constraints(Access(rules.writable, rules.displayable, rules.dynamic),
                            Range(rules.lower, rules.upper));
    VisualFormatting formatting(TypeConversion(QStringLiteral("int"), rules.targetType),
                                ValueTransformation(rules.transformation, rules.reverse),
                                rules.representation, AffixAppend(rules.prefix, rules.suffix));
    if (composition)
        return std::make_shared<VirtualRegister>(
            dependency, constraints, formatting,
            VirtualInformation(identifier, identifier, identifier, QString()),
            std::move(composition));
    return std::make_shared<PhysicalRegister>(
        dependency, constraints, formatting,
        PhysicalInformation(identifier, identifier, identifier, QString(), address));
}

// Only the main register list is filled; the identification, communication and protection
// registers are empty.
Device Wrap(RegisterList registers) {
    return Device(DeviceIdentification(0x7777, 1, 1, 1), About(), QStringLiteral("1"),
                  DeviceRegisters(std::move(registers), IdentificationRegisters(),
                                  CommunicationRegisters(), ProtectionRegisters()),
                  Communication());
}

} // namespace

Device Build(int registerCount) {
    const int physicalCount = registerCount - VirtualCount(registerCount);
    RegisterList registers;
    for (int i = 0; i < physicalCount; ++i)
        registers.push_back(Make(Name(i), std::uint16_t(i), RulesOf(i)));
    // Virtual indices continue after the physical ones, so the TOTAL_ numbers carry on the
    // physical numbering.
    for (int i = physicalCount; i < registerCount; ++i) {
        // Each virtual register joins the SERIAL of low's group with the DECIMALS of high's group,
        // and is shown while low's MODE is not 2. With 980 physical registers, i = 981 gives low
        // 37 and high 53, hence SERIAL_0036, DECIMALS_0051 and MODE_0030.
        const int low = (i * 37) % physicalCount;
        const int high = (i * 53) % physicalCount;
        Rules rules;
        rules.displayable = Text(Before(low, 0) + QStringLiteral(" <> 2"));
        registers.push_back(
            Make(QStringLiteral("TOTAL_%1").arg(i, 4, 10, QLatin1Char('0')), 0, rules,
                 std::make_shared<Composition>(std::vector<Concatenation>{
                     {Name(low - low % kindCount + 6), Expression(QStringLiteral("VALUE"))},
                     {Name(high - high % kindCount + 1), Expression(QStringLiteral("VALUE"))}})));
    }
    return Wrap(std::move(registers));
}

RegisterIdentifications Screen(int registerCount, int screenSize) {
    RegisterIdentifications screen;
    // Spreads the entries evenly and shifts each by s % 10 so that neighbouring entries fall on
    // different kinds. With 1000 registers and a screen of 20, step is 50, and s = 3 picks 153,
    // TEMP_0153.
    const int step = registerCount / screenSize;
    for (int s = 0; s < screenSize; ++s) {
        const int index = s * step + s % kindCount;
        const int physicalCount = registerCount - VirtualCount(registerCount);
        // Indices past the physical registers name virtual ones, using the same TOTAL_ numbering
        // as Build.
        screen.emplace_back(index < physicalCount
                                ? Name(index)
                                : QStringLiteral("TOTAL_%1").arg(index, 4, 10, QLatin1Char('0')));
    }
    return screen;
}

void StoreValues(int registerCount) {
    const int physicalCount = registerCount - VirtualCount(registerCount);
    // Virtual registers get no stored value; they are composed from their parts.
    for (int i = 0; i < physicalCount; ++i) {
        qint64 value = 0;
        switch (i % kindCount) {
        case 0:
        case 1:
            // MODE and DECIMALS both take i % 4. MODE indices are multiples of ten, so MODE is
            // only ever 0 or 2, and DECIMALS (indices ending in 1) only 1 or 3. LEVEL is therefore
            // never writable and GAIN never dynamic.
            value = i % 4;
            break;
        case 2:
            value = 100 + i;
            break;
        case 3:
            // TEMP's stored 400 to 699 shows as 0 to 299 after the 400 offset.
            value = 400 + i % 300;
            break;
        case 6:
            value = 0x1234 + i % 9;
            break;
        case 7:
            // LIMIT 50 and MAXIMUM 5000 satisfy the limits that name each other.
            value = 50;
            break;
        case 8:
            value = 5000;
            break;
        default:
            // CODE, FLAGS and GAIN store seven times their index.
            value = i * 7;
            break;
        }
        Cregisterslogiccontroller::SetCachedValue(Name(i), value);
    }
}

// Names that differ only in case from each other and from words the RULED expressions use (VALUE,
// TRUE, Pi), MODE defined twice at addresses 2 and 10, and a register whose conditions,
// transformation and decimal exponent name them.
Device Tricky() {
    const auto plain = [](const char* identifier, std::uint16_t address,
                          const Rules& rules = Rules()) {
        return Make(QString::fromLatin1(identifier), address, rules);
    };
    Rules named;
    named.writable = Text(QStringLiteral("mode = 2 & LEVEL > E"));
    named.displayable = Text(QStringLiteral("VALUE = TRUE + Pi + x"));
    named.transformation = Text(QStringLiteral("VALUE + Mode"));
    named.representation = std::make_shared<DecimalFormatting>(QStringLiteral("FALSE"));
    return Wrap({plain("Mode", 1), plain("MODE", 2), plain("LEVEL", 3), plain("E", 4),
                 plain("value", 5), plain("True", 6), plain("pi", 7), plain("x", 8),
                 plain("RULED", 9, named), plain("MODE", 10)});
}

// Two registers with the same transformation, one of them named with a space in it.
Device Unnameable() {
    Rules rules;
    rules.transformation = Text(QStringLiteral("VALUE + 1"));
    return Wrap(
        {Make(QStringLiteral("GOOD"), 1, rules), Make(QStringLiteral("TWO WORDS"), 2, rules)});
}

} // namespace SyntheticDescription
