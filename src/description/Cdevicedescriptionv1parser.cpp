#include "description/Cdevicedescriptionv1parser.h"

#include "description/AddressInterval.h"
#include "description/DecimalFormatting.h"
#include "description/DescriptionError.h"
#include "description/DescriptionReaderCommon.h"
#include "description/DeviceReaderParts.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"
#include "description/XmlDocument.h"

#include <optional>

// How version 1 differs from version 6:
// - many elements carry a "version" attribute that must be there; mostly it is only
//   converted, in five places it selects a variant (register form, Information form,
//   formatting form, TypeConversion inside ComplexRepresentation, TypeConversion variant);
// - no base registers, no before-write rules, no Protection element: the password and the
//   protection registers are fixed;
// - many parts replace a failure by a default instead of ending the load (ReadOr below);
// - the register list keeps the file order of physical and virtual registers.

using namespace DescriptionReaderCommon;
using DeviceReaderParts::NameIs;

namespace Cdevicedescriptionv1parser {

namespace {

const char* const DefaultPassword = "4739";
const char* const AutenticationRegister = "BA_JBIR";
const char* const PersonalizationRegister = "OT_VPQQ";

QDomElement Child(const QDomNode& parent, const char* name) {
    return XmlDocument::Child(parent, QString::fromLatin1(name));
}

// The named child, which must exist.
QDomElement RequiredChild(const QDomNode& parent, const char* name) {
    const QDomElement element = Child(parent, name);
    if (element.isNull())
        FailChild(parent, QString::fromLatin1(name), QStringLiteral("is missing"));
    return element;
}

// The "version" attribute, which must be present and an integer.
std::int32_t VersionOf(const QDomNode& element) {
    return ReadIntegerAttribute(element, QStringLiteral("version"));
}

void RequireVersion(const QDomNode& element) {
    VersionOf(element);
}

// Reads a part; when anything inside it fails, the part silently takes its default and the
// load goes on. Only description faults are replaced: anything else still propagates.
template <typename Read, typename Default>
auto ReadOr(Read read, Default fallback) -> decltype(read()) {
    try {
        return read();
    } catch (const DescriptionError&) {
        return fallback;
    }
}

StatementPtr Plain() {
    return std::make_shared<Statement>();
}

// --- statements ---------------------------------------------------------------------

StatementPtr ReadStatementElement(const QDomNode& parent, const char* name, bool ownVersion);

// An Expression element without text reads as an empty expression.
StatementPtr ReadExpression(const QDomNode& node) {
    return ReadOr(
        [&]() -> StatementPtr { return std::make_shared<Expression>(ReadRequiredEntryText(node)); },
        std::make_shared<Expression>(QString()));
}

StatementPtr ReadIf(const QDomNode& ifNode) {
    const QDomElement conditionElement = RequiredChild(ifNode, "Condition");
    RequireVersion(conditionElement);
    const QDomNode conditionNode = XmlDocument::FirstChildNode(conditionElement);
    if (conditionNode.isNull())
        Fail(conditionElement, QStringLiteral("holds no condition"));
    Expression condition(ReadRequiredEntryText(conditionNode));
    StatementPtr thenStatement = ReadStatementElement(ifNode, "Then", true);
    StatementPtr elseStatement = ReadStatementElement(ifNode, "Else", true);
    return std::make_shared<IfConditional>(std::move(condition), std::move(thenStatement),
                                           std::move(elseStatement));
}

StatementPtr ReadSwitch(const QDomNode& switchNode) {
    const QDomElement selectorElement = RequiredChild(switchNode, "Selector");
    RequireVersion(selectorElement);
    Expression selector(ReadRequiredEntryText(selectorElement));
    const QDomElement casesElement = RequiredChild(switchNode, "Cases");
    RequireVersion(casesElement);
    std::vector<Case> cases;
    for (const QDomNode& entry : XmlDocument::ChildNodes(casesElement)) {
        RequireVersion(entry);
        // No position numbering: every case names its value.
        const QDomElement valueElement = RequiredChild(entry, "Value");
        RequireVersion(valueElement);
        QString value = ReadRequiredEntryText(valueElement);
        cases.emplace_back(std::move(value), ReadStatementElement(entry, "Statement", false));
    }
    const QDomElement defaultCase = RequiredChild(switchNode, "DefaultCase");
    RequireVersion(defaultCase);
    StatementPtr defaultStatement = ReadStatementElement(defaultCase, "Statement", false);
    return std::make_shared<SwitchConditional>(std::move(selector), std::move(defaultStatement),
                                               std::move(cases));
}

// A Conditional that fails anywhere inside its If or Switch is a plain Conditional.
StatementPtr ReadConditional(const QDomNode& conditional) {
    return ReadOr(
        [&]() -> StatementPtr {
            const QDomNode kind = XmlDocument::FirstChildNode(conditional);
            if (kind.isNull())
                Fail(conditional, QStringLiteral("holds no If or Switch"));
            RequireVersion(kind);
            if (NameIs(kind, "If"))
                return ReadIf(kind);
            if (NameIs(kind, "Switch"))
                return ReadSwitch(kind);
            return std::make_shared<Conditional>();
        },
        std::make_shared<Conditional>());
}

// A statement element (Writable, LowerLimit, Then, ...); `ownVersion` for the elements that
// carry a "version" themselves. Missing or failing, it is a plain Statement.
StatementPtr ReadStatementElement(const QDomNode& parent, const char* name, bool ownVersion) {
    return ReadOr(
        [&]() -> StatementPtr {
            const QDomElement element = RequiredChild(parent, name);
            if (ownVersion)
                RequireVersion(element);
            const QDomNode content = XmlDocument::FirstChildNode(element);
            if (content.isNull())
                Fail(element, QStringLiteral("is empty; a statement is required"));
            RequireVersion(content);
            if (NameIs(content, "Expression"))
                return ReadExpression(content);
            if (NameIs(content, "Conditional"))
                return ReadConditional(content);
            return Plain();
        },
        Plain());
}

// --- information --------------------------------------------------------------------

struct Information {
    QString uniqueIdentifier;
    QString mnemonic;
    QString expandedName;
    QString description;
    std::uint16_t address = 0;
};

// Its "version" selects the form: 1 the InternalName form, any other the Mnemonic form.
Information ReadInformation(const QDomElement& element) {
    return ReadOr(
        [&] {
            const bool internalNameForm = VersionOf(element) == 1;
            Information information;
            information.description = ReadText(element, QStringLiteral("Description"));
            information.expandedName = ReadText(element, QStringLiteral("ExpandedName"));
            information.address =
                static_cast<std::uint16_t>(ReadInteger(element, QStringLiteral("Address")));
            information.uniqueIdentifier = ReadText(element, QStringLiteral("UniqueIdentifier"));
            information.mnemonic =
                ReadText(element, internalNameForm ? QStringLiteral("InternalName")
                                                   : QStringLiteral("Mnemonic"));
            return information;
        },
        Information());
}

// Dynamic lives in the Information element, in its Mnemonic form only; the InternalName form
// leaves the slot empty. Older files usually leave it out: such a register is not dynamic, as
// in the later formats (an empty expression would fail every screen that holds it).
StatementPtr ReadDynamic(const QDomElement& information) {
    return ReadOr(
        [&]() -> StatementPtr {
            if (VersionOf(information) == 1)
                return nullptr;
            const QString text = ReadText(information, QStringLiteral("Dynamic"));
            return std::make_shared<Expression>(text.trimmed().isEmpty() ? QStringLiteral("false")
                                                                         : text);
        },
        Plain());
}

// --- constraints and write rules ----------------------------------------------------

Access ReadAccess(const QDomElement& constraints, StatementPtr dynamic) {
    const QDomElement access = RequiredChild(constraints, "Access");
    RequireVersion(access);
    // Writable and Displayable are looked up without a test: a missing one is a plain
    // Statement, so such a register is neither writable nor shown.
    StatementPtr writable = ReadStatementElement(access, "Writable", false);
    StatementPtr displayable = ReadStatementElement(access, "Displayable", false);
    return Access(std::move(writable), std::move(displayable), std::move(dynamic));
}

Range ReadRange(const QDomElement& constraints) {
    const QDomElement range = Child(constraints, "Range");
    if (range.isNull())
        return Range(Plain(), Plain());
    RequireVersion(range);
    if (!XmlDocument::HasChildNodes(range))
        return Range(Plain(), Plain());
    StatementPtr lower = ReadStatementElement(range, "LowerLimit", true);
    StatementPtr upper = ReadStatementElement(range, "UpperLimit", true);
    return Range(std::move(lower), std::move(upper));
}

// What ClearCachedRegisterValues holds; failing, a plain ClearCachedRegisterValues.
AfterWriteRulePtr ReadClearedRegisters(const QDomElement& clear) {
    return ReadOr(
        [&]() -> AfterWriteRulePtr {
            const QDomNode rule = XmlDocument::FirstChildNode(clear);
            if (rule.isNull())
                Fail(clear, QStringLiteral("holds no RegistersList or AddressInterval"));
            RequireVersion(rule);
            if (NameIs(rule, "RegistersList"))
                return std::make_shared<RegistersList>(
                    DeviceReaderParts::ReadRegistersListEntries(rule));
            if (NameIs(rule, "AddressInterval")) {
                const QDomElement first = RequiredChild(rule, "FirstAddress");
                RequireVersion(first);
                const std::int32_t firstAddress = ReadInteger(first, QStringLiteral("Address"));
                const QDomElement last = RequiredChild(rule, "LastAddress");
                RequireVersion(last);
                const std::int32_t lastAddress = ReadInteger(last, QStringLiteral("Address"));
                return std::make_shared<AddressInterval>(firstAddress, lastAddress);
            }
            return std::make_shared<ClearCachedRegisterValues>();
        },
        std::make_shared<ClearCachedRegisterValues>());
}

// A child of Constraints here. Only after-write rules: no base register, no before-write rule.
SpecialDependency ReadSpecialDependency(const QDomElement& constraints) {
    const QDomElement element = Child(constraints, "SpecialDependency");
    if (!XmlDocument::HasChildNodes(element))
        return SpecialDependency();
    const QDomElement afterWriteRules = RequiredChild(element, "AfterWriteRules");
    RequireVersion(afterWriteRules);
    const QDomElement modification = RequiredChild(afterWriteRules, "ModificationDependency");
    RequireVersion(modification);
    const QDomElement clear = RequiredChild(modification, "ClearCachedRegisterValues");
    RequireVersion(clear);
    return SpecialDependency(QString(), std::make_shared<BeforeWriteRule>(),
                             ReadClearedRegisters(clear));
}

// --- visual formatting --------------------------------------------------------------

// Its "version" selects the variant: 1 reads SourceType and TargetType, any other value
// TargetType only with the SourceType "int".
TypeConversion ReadTypeConversion(const QDomElement& element) {
    return ReadOr(
        [&] {
            if (VersionOf(element) == 1)
                return TypeConversion(ReadText(element, QStringLiteral("SourceType")),
                                      ReadText(element, QStringLiteral("TargetType")));
            return TypeConversion(QStringLiteral("int"),
                                  ReadText(element, QStringLiteral("TargetType")));
        },
        TypeConversion());
}

// The optional child TypeConversion of an element; empty when absent.
TypeConversion ReadTypeConversionChild(const QDomElement& parent) {
    const QDomElement element = Child(parent, "TypeConversion");
    return element.isNull() ? TypeConversion() : ReadTypeConversion(element);
}

// An entry without Value gets an empty value: no position numbering. A failing entry is an
// empty association.
Association ReadAssociation(const QDomNode& entry) {
    return ReadOr(
        [&] {
            RequireVersion(entry);
            const QDomElement value = Child(entry, "Value");
            return Association(value.isNull() ? QString() : XmlDocument::Text(value),
                               ReadText(entry, QStringLiteral("Representation")));
        },
        Association());
}

ComplexRepresentationPtr ReadComplexRepresentation(const QDomElement& element) {
    RequireVersion(element);
    const QDomElement enumeration = Child(element, "Enumeration");
    if (!enumeration.isNull()) {
        RequireVersion(enumeration);
        std::vector<Association> associations;
        for (const QDomNode& entry : XmlDocument::ChildNodes(enumeration))
            associations.push_back(ReadAssociation(entry));
        return std::make_shared<Enumeration>(std::move(associations));
    }
    const QDomElement decimal = Child(element, "DecimalFormatting");
    if (!decimal.isNull()) {
        RequireVersion(decimal);
        const QDomElement potentiation = Child(decimal, "SimplePotentiation");
        if (potentiation.isNull())
            return std::make_shared<DecimalFormatting>(QString());
        RequireVersion(potentiation);
        return std::make_shared<DecimalFormatting>(
            ReadText(potentiation, QStringLiteral("Exponent")));
    }
    return std::make_shared<ComplexRepresentation>();
}

ValueTransformation ReadValueTransformation(const QDomElement& formatting) {
    const QDomElement element = Child(formatting, "ValueTransformation");
    if (element.isNull())
        return ValueTransformation();
    RequireVersion(element);
    StatementPtr forward = ReadStatementElement(element, "TransformationFormulae", true);
    StatementPtr reverse = ReadStatementElement(element, "ReverseFormulae", true);
    return ValueTransformation(std::move(forward), std::move(reverse));
}

AffixAppend ReadAffixAppend(const QDomElement& formatting) {
    const QDomElement element = Child(formatting, "AffixAppend");
    if (element.isNull())
        return AffixAppend();
    return ReadOr(
        [&] {
            RequireVersion(element);
            return AffixAppend(ReadText(element, QStringLiteral("Prefix")),
                               ReadText(element, QStringLiteral("Suffix")));
        },
        AffixAppend());
}

// Its "version" selects the form, which decides where the TypeConversion is: form A (1) only
// inside a ComplexRepresentation of "version" 1; form B (any other) as a child of
// VisualFormatting, unless a ComplexRepresentation of "version" 1 is present, whose own
// (possibly absent) TypeConversion then counts instead.
VisualFormatting ReadVisualFormatting(const QDomNode& registerElement) {
    const QDomElement element = Child(registerElement, "VisualFormatting");
    if (element.isNull())
        return VisualFormatting();
    const bool formA = VersionOf(element) == 1;

    ValueTransformation transformation = ReadValueTransformation(element);

    const QDomElement representationElement = Child(element, "ComplexRepresentation");
    ComplexRepresentationPtr representation = std::make_shared<ComplexRepresentation>();
    bool representationHoldsConversion = false;
    if (!representationElement.isNull()) {
        representation = ReadComplexRepresentation(representationElement);
        representationHoldsConversion = VersionOf(representationElement) == 1;
    }

    TypeConversion conversion;
    if (representationHoldsConversion)
        conversion = ReadTypeConversionChild(representationElement);
    else if (!formA)
        conversion = ReadTypeConversionChild(element);

    AffixAppend affixes = ReadAffixAppend(element);
    return VisualFormatting(std::move(conversion), std::move(transformation),
                            std::move(representation), std::move(affixes));
}

// --- registers ----------------------------------------------------------------------

CompositionPtr ReadVirtualTransformation(const QDomElement& element) {
    RequireVersion(element);
    const QDomElement concatenation = RequiredChild(element, "Concatenation");
    RequireVersion(concatenation);
    std::vector<Concatenation> parts;
    for (const QDomNode& entry : XmlDocument::ChildNodes(concatenation)) {
        RequireVersion(entry);
        parts.emplace_back(ReadRequiredEntryText(entry), Expression(QStringLiteral("VALUE")));
    }
    return std::make_shared<Composition>(std::move(parts));
}

// Its "version" selects the form: 1 always a physical register; any other value a virtual
// register when the element has a VirtualTransformation, else a physical one.
RegisterPtr ReadRegister(const QDomNode& element) {
    const bool firstForm = VersionOf(element) == 1;
    const QDomElement informationElement = Child(element, "Information");
    const Information information = ReadInformation(informationElement);

    const QDomElement constraintsElement = RequiredChild(element, "Constraints");
    RequireVersion(constraintsElement);
    Access access = ReadAccess(constraintsElement, ReadDynamic(informationElement));
    Range range = ReadRange(constraintsElement);
    Constraints constraints(std::move(access), std::move(range));

    VisualFormatting formatting = ReadVisualFormatting(element);
    SpecialDependency dependency = ReadSpecialDependency(constraintsElement);

    const QDomElement transformation =
        firstForm ? QDomElement() : Child(element, "VirtualTransformation");
    if (!transformation.isNull()) {
        // A virtual register's Address is read (and must be an integer) but dropped.
        VirtualInformation virtualInformation(information.uniqueIdentifier, information.mnemonic,
                                              information.expandedName, information.description);
        return std::make_shared<VirtualRegister>(
            std::move(dependency), std::move(constraints), std::move(formatting),
            std::move(virtualInformation), ReadVirtualTransformation(transformation));
    }
    PhysicalInformation physicalInformation(information.uniqueIdentifier, information.mnemonic,
                                            information.expandedName, information.description,
                                            information.address);
    return std::make_shared<PhysicalRegister>(std::move(dependency), std::move(constraints),
                                              std::move(formatting),
                                              std::move(physicalInformation));
}

DeviceRegisters ReadRegisters(const QDomElement& root) {
    const QDomElement element = RequiredChild(root, "Registers");
    RequireVersion(element);
    RegisterList registers;
    for (const QDomNode& entry : ListEntries(element, QStringLiteral("RegistersDescriptions")))
        registers.push_back(ReadRegister(entry));

    const QDomElement configuration = Child(element, "ConfigurationRegisters");
    IdentificationRegisters identification =
        ReadOr([&] { return DeviceReaderParts::ReadIdentificationRegisters(configuration); },
               IdentificationRegisters());
    CommunicationRegisters communication =
        ReadOr([&] { return DeviceReaderParts::ReadCommunicationRegisters(configuration); },
               CommunicationRegisters());
    // There is no ProtectionRegisters element: every version 1 device uses the same two.
    return DeviceRegisters(std::move(registers), std::move(identification),
                           std::move(communication),
                           ProtectionRegisters(QString::fromLatin1(AutenticationRegister),
                                               QString::fromLatin1(PersonalizationRegister)));
}

// All four numbers are required, HardwareVersion too; failing, all four are zero.
DeviceIdentification ReadIdentification(const QDomElement& root) {
    return ReadOr(
        [&] {
            const QDomElement element = RequiredChild(root, "Identification");
            RequireVersion(element);
            const std::int32_t firmware = ReadInteger(element, QStringLiteral("FirmwareVersion"));
            const std::int32_t hardware = ReadInteger(element, QStringLiteral("HardwareVersion"));
            const std::int32_t version = ReadInteger(element, QStringLiteral("Version"));
            const std::int32_t identifier =
                ReadInteger(element, QStringLiteral("DeviceIdentifier"));
            return DeviceReaderParts::MakeIdentification(identifier, version, hardware, firmware);
        },
        DeviceIdentification());
}

About ReadAbout(const QDomElement& root) {
    return ReadOr(
        [&] {
            const QDomElement element = RequiredChild(root, "About");
            RequireVersion(element);
            return DeviceReaderParts::ReadAbout(element);
        },
        About());
}

Communication ReadCommunication(const QDomElement& root) {
    const QDomElement communication = RequiredChild(root, "Communication");
    RequireVersion(communication);

    const QDomElement configuration = RequiredChild(communication, "SupportedConfiguration");
    RequireVersion(configuration);
    SerialParameters serial =
        DeviceReaderParts::ReadSerialParameters(Child(configuration, "Serial"));

    const QDomElement protocols = RequiredChild(communication, "SupportedProtocols");
    RequireVersion(protocols);
    ProtocolParametersPtr parameters = ReadOr(
        [&]() -> ProtocolParametersPtr {
            return DeviceReaderParts::ReadModbusParameters(RequiredChild(protocols, "ModbusRTU"));
        },
        std::make_shared<ModbusRTUParameters>());

    const QDomElement commandsElement = RequiredChild(communication, "SupportedCommands");
    RequireVersion(commandsElement);
    std::vector<ModbusRTUCommand> commands;
    for (const QDomNode& entry : ListEntries(commandsElement, QStringLiteral("ModbusRTU")))
        commands.emplace_back(ReadOr([&] { return ReadEntryInteger(entry); }, 0));

    return Communication({std::move(serial)}, {std::move(parameters)}, std::move(commands));
}

} // namespace

Device ReadDevice(const QDomElement& root) {
    DeviceIdentification identification = ReadIdentification(root);
    About about = ReadAbout(root);
    DeviceRegisters registers = ReadRegisters(root);
    Communication communication = ReadCommunication(root);
    return Device(identification, std::move(about), QString::fromLatin1(DefaultPassword),
                  std::move(registers), std::move(communication));
}

} // namespace Cdevicedescriptionv1parser
