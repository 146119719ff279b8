/*
 * Builds a Device from the root element of a version 6 device description. ReadDevice reads, in
 * order, the identification, About, the Protection password, the registers and the communication
 * settings. Registers are read physical first, then virtual, and each is added to a RegisterPool
 * as soon as it is read, so a later register can name it as its base register through
 * SpecialDependency/BaseRegister/UniqueIdentifier. Whenever a register omits an element, its base
 * supplies that part: access, range, visual formatting, composition and the write rules.
 * FormatOptions::readBeforeWriteRules decides whether before-write rules are read or inherited at
 * all.
 */
#include "description/Cdevicedescriptionv6parser.h"

#include "description/AddressInterval.h"
#include "description/DecimalFormatting.h"
#include "description/DescriptionReaderCommon.h"
#include "description/DeviceReaderParts.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"
#include "description/XmlDocument.h"

using namespace DescriptionReaderCommon;
using DeviceReaderParts::NameIs;

namespace Cdevicedescriptionv6parser {

namespace {

// Pool used by the one-argument ReadDevice. It keeps registers across calls until
// ResetRegisterPool, so a file can inherit from registers read by an earlier call. Version 5 files
// use a pool of their own.
RegisterPool pool;

// Gives a null element when the child is absent. Chained calls such as Child(Child(...)) and later
// isNull checks rely on a null parent also giving a null child.
QDomElement Child(const QDomNode& parent, const char* name) {
    return XmlDocument::Child(parent, QString::fromLatin1(name));
}

// Fixed-text expression, used for the defaults "true" and "false" when neither the file nor a base
// register gives a statement.
StatementPtr TextExpression(const char* text) {
    return std::make_shared<Expression>(QString::fromLatin1(text));
}

// Bare Statement with no expression: the result for an empty Range and for statement content that
// is neither Expression nor Conditional.
StatementPtr Plain() {
    return std::make_shared<Statement>();
}

// The named child must exist. The parent and name are passed on so that the failure message can
// say which child is missing.
StatementPtr ReadStatementChild(const QDomNode& parent, const char* name) {
    return ReadStatementElement(Child(parent, name), parent, QString::fromLatin1(name));
}

// --- statements ---------------------------------------------------------------------

StatementPtr ReadIf(const QDomNode& ifNode) {
    // Only the first child node of Condition is used, and its text is the condition expression. A
    // missing Condition and an empty one get different messages.
    const QDomElement conditionElement = Child(ifNode, "Condition");
    const QDomNode conditionNode = XmlDocument::FirstChildNode(conditionElement);
    if (conditionNode.isNull()) {
        if (conditionElement.isNull())
            FailChild(ifNode, QStringLiteral("Condition"),
                      QStringLiteral("is missing; a condition is required"));
        Fail(conditionElement, QStringLiteral("holds no condition"));
    }
    Expression condition(ReadRequiredEntryText(conditionNode));
    // Then and Else are both required, because ReadStatementChild fails on a missing element.
    StatementPtr thenStatement = ReadStatementChild(ifNode, "Then");
    StatementPtr elseStatement = ReadStatementChild(ifNode, "Else");
    return std::make_shared<IfConditional>(std::move(condition), std::move(thenStatement),
                                           std::move(elseStatement));
}

StatementPtr ReadSwitch(const QDomNode& switchNode) {
    // Unlike a case Value, the selector text must be non-empty.
    Expression selector(ReadRequiredText(switchNode, QStringLiteral("Selector")));
    std::vector<Case> cases;
    // An entry without a Value takes its position in the list as its value, counted over all
    // entries. For example, entries (Value "7", none, none) give "7", "1" and "2".
    const std::vector<QDomNode> entries = ListEntries(switchNode, QStringLiteral("Cases"));
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const QDomNode& entry = entries[position];
        const QDomElement valueElement = Child(entry, "Value");
        QString value = valueElement.isNull()
                            ? QString::number(position)
                            : ReadRequiredText(valueElement, entry, QStringLiteral("Value"));
        cases.emplace_back(std::move(value), ReadStatementChild(entry, "Statement"));
    }
    // DefaultCase must be present and must hold a Statement element.
    const QDomElement defaultCaseElement = Child(switchNode, "DefaultCase");
    if (defaultCaseElement.isNull())
        FailChild(switchNode, QStringLiteral("DefaultCase"),
                  QStringLiteral("is missing; a statement is required"));
    StatementPtr defaultCase = ReadStatementChild(defaultCaseElement, "Statement");
    return std::make_shared<SwitchConditional>(std::move(selector), std::move(defaultCase),
                                               std::move(cases));
}

StatementPtr ReadConditional(const QDomElement& conditional) {
    // The first child node decides the kind. Any name other than If or Switch gives a plain
    // Conditional rather than a failure.
    const QDomNode kind = XmlDocument::FirstChildNode(conditional);
    if (kind.isNull())
        Fail(conditional, QStringLiteral("holds no If or Switch"));
    if (NameIs(kind, "If"))
        return ReadIf(kind);
    if (NameIs(kind, "Switch"))
        return ReadSwitch(kind);
    return std::make_shared<Conditional>();
}

// --- special dependency -------------------------------------------------------------

AfterWriteRulePtr ReadAfterWriteElement(const QDomElement& afterWriteRules) {
    // The rule sits at ModificationDependency/ClearCachedRegisterValues. If either level is
    // absent, the "is missing" failure below names the whole path.
    const QDomElement clear =
        Child(Child(afterWriteRules, "ModificationDependency"), "ClearCachedRegisterValues");
    const QDomNode rule = XmlDocument::FirstChildNode(clear);
    if (rule.isNull()) {
        if (clear.isNull())
            FailChild(afterWriteRules,
                      QStringLiteral("ModificationDependency/ClearCachedRegisterValues"),
                      QStringLiteral("is missing; an after-write rule is required"));
        Fail(clear, QStringLiteral("holds no RegistersList or AddressInterval"));
    }
    // The first child picks the rule. Unknown names fall through to a plain
    // ClearCachedRegisterValues.
    if (NameIs(rule, "RegistersList"))
        return std::make_shared<RegistersList>(DeviceReaderParts::ReadRegistersListEntries(rule));
    if (NameIs(rule, "AddressInterval")) {
        // Both bounds are read from a nested Address element, FirstAddress/Address and
        // LastAddress/Address. Each must be an integer.
        const std::int32_t first =
            ReadIntegerAt(rule, {QStringLiteral("FirstAddress"), QStringLiteral("Address")});
        const std::int32_t last =
            ReadIntegerAt(rule, {QStringLiteral("LastAddress"), QStringLiteral("Address")});
        return std::make_shared<AddressInterval>(first, last);
    }
    return std::make_shared<ClearCachedRegisterValues>();
}

// The register's dependency together with the base register it resolved to. The caller hands the
// base on so constraints, formatting and composition can inherit from it.
struct DependencyRead {
    SpecialDependency dependency;
    RegisterPtr base; // null: no base register
};

DependencyRead ReadSpecialDependency(const QDomElement& element, const RegisterPool& registers,
                                     const FormatOptions& options) {
    // An absent or childless SpecialDependency gives a default dependency and no base.
    if (!XmlDocument::HasChildNodes(element))
        return {SpecialDependency(), nullptr};
    const QString baseName =
        ReadText(Child(element, "BaseRegister"), QStringLiteral("UniqueIdentifier"));
    // An empty UniqueIdentifier skips the lookup. The lookup only sees registers already added to
    // the pool, so a base must come earlier in this file (physical before virtual) or from an
    // earlier call. The name is kept in the SpecialDependency even when no register is found.
    RegisterPtr base = baseName.isEmpty() ? nullptr : registers.FindPooledRegister(baseName);

    // Precedence: the register's own AfterWriteRules, then the base register's rule, then a
    // default AfterWriteRule.
    AfterWriteRulePtr afterWrite;
    const QDomElement afterWriteRules = Child(element, "AfterWriteRules");
    if (!afterWriteRules.isNull())
        afterWrite = ReadAfterWriteElement(afterWriteRules);
    else if (base)
        afterWrite = base->GetSpecialDependency().GetAfterWriteRule();
    else
        afterWrite = std::make_shared<AfterWriteRule>();

    BeforeWriteRulePtr beforeWrite;
    const QDomElement beforeWriteRules = Child(element, "BeforeWriteRules");
    // Read from PreWriteValidation/RequestUserConfirmation/Message. With readBeforeWriteRules off,
    // both this and the base's rule are skipped, so the default BeforeWriteRule is used even when
    // a base has one.
    if (options.readBeforeWriteRules && !beforeWriteRules.isNull())
        beforeWrite = std::make_shared<RequestUserConfirmation>(ReadText(
            Child(Child(beforeWriteRules, "PreWriteValidation"), "RequestUserConfirmation"),
            QStringLiteral("Message")));
    else if (options.readBeforeWriteRules && base)
        beforeWrite = base->GetSpecialDependency().GetBeforeWriteRule();
    else
        beforeWrite = std::make_shared<BeforeWriteRule>();

    return {SpecialDependency(baseName, std::move(beforeWrite), std::move(afterWrite)),
            std::move(base)};
}

// --- constraints --------------------------------------------------------------------

StatementPtr ReadOptionalStatement(const QDomElement& parent, const char* name,
                                   const char* absentText) {
    // An absent element gives the fixed expression. A present element must hold a statement.
    const QDomElement element = Child(parent, name);
    if (element.isNull())
        return TextExpression(absentText);
    return ReadStatementElement(element, parent, QString::fromLatin1(name));
}

Constraints ReadConstraints(const QDomElement& element, const RegisterPtr& base) {
    Access access;
    const QDomElement accessElement = Child(element, "Access");
    // Inheritance covers the whole Access element. A present Access that lacks Writable gets
    // "true", not the base register's Writable. Defaults are Writable "true", Displayable "true"
    // and Dynamic "false".
    if (!accessElement.isNull()) {
        StatementPtr writable = ReadOptionalStatement(accessElement, "Writable", "true");
        StatementPtr displayable = ReadOptionalStatement(accessElement, "Displayable", "true");
        StatementPtr dynamic = ReadOptionalStatement(accessElement, "Dynamic", "false");
        access = Access(std::move(writable), std::move(displayable), std::move(dynamic));
    } else if (base) {
        access = base->GetConstraints().GetAccess();
    } else {
        access = Access(TextExpression("true"), TextExpression("true"), TextExpression("false"));
    }

    Range range;
    const QDomElement rangeElement = Child(element, "Range");
    if (!rangeElement.isNull()) {
        // A Range with children needs both LowerLimit and UpperLimit. An empty Range gives plain
        // statements, while an absent Range (with no base) gives "true" expressions instead.
        if (XmlDocument::HasChildNodes(rangeElement)) {
            StatementPtr lower = ReadStatementChild(rangeElement, "LowerLimit");
            StatementPtr upper = ReadStatementChild(rangeElement, "UpperLimit");
            range = Range(std::move(lower), std::move(upper));
        } else {
            range = Range(Plain(), Plain());
        }
    } else if (base) {
        range = base->GetConstraints().GetRange();
    } else {
        range = Range(TextExpression("true"), TextExpression("true"));
    }
    return Constraints(std::move(access), std::move(range));
}

// --- visual formatting --------------------------------------------------------------

ComplexRepresentationPtr ReadComplexRepresentation(const QDomElement& element) {
    // Enumeration takes precedence over DecimalFormatting when both are present. An Enumeration
    // entry without a Value takes its position as its value, for example "0" for the first entry.
    const QDomElement enumeration = Child(element, "Enumeration");
    if (!enumeration.isNull()) {
        std::vector<Association> associations;
        const std::vector<QDomNode> entries = XmlDocument::ChildNodes(enumeration);
        for (std::size_t position = 0; position < entries.size(); ++position) {
            // Unlike Switch cases, a present Value here is not required to hold text.
            const QDomElement valueElement = Child(entries[position], "Value");
            QString value =
                valueElement.isNull() ? QString::number(position) : XmlDocument::Text(valueElement);
            associations.emplace_back(
                std::move(value), ReadText(entries[position], QStringLiteral("Representation")));
        }
        return std::make_shared<Enumeration>(std::move(associations));
    }
    const QDomElement decimal = Child(element, "DecimalFormatting");
    // The exponent comes from SimplePotentiation/Exponent. It is read through the chained Child,
    // so an absent SimplePotentiation reaches ReadText as a null element.
    if (!decimal.isNull())
        return std::make_shared<DecimalFormatting>(
            ReadText(Child(decimal, "SimplePotentiation"), QStringLiteral("Exponent")));
    return std::make_shared<ComplexRepresentation>();
}

VisualFormatting ReadVisualFormatting(const QDomElement& element, const RegisterPtr& base) {
    // Each of the four parts starts as the base register's part and is replaced only when its own
    // element is present. With no base, each part starts at its default.
    const VisualFormatting inherited = base ? base->GetVisualFormatting() : VisualFormatting();

    ValueTransformation transformation = inherited.GetValueTransformation();
    const QDomElement transformationElement = Child(element, "ValueTransformation");
    if (!transformationElement.isNull()) {
        StatementPtr forward = ReadStatementChild(transformationElement, "TransformationFormulae");
        StatementPtr reverse = ReadStatementChild(transformationElement, "ReverseFormulae");
        transformation = ValueTransformation(std::move(forward), std::move(reverse));
    }

    TypeConversion conversion = inherited.GetTypeConversion();
    const QDomElement conversionElement = Child(element, "TypeConversion");
    // The source type is always "int" in this format; only TargetType is read from the file.
    if (!conversionElement.isNull())
        conversion = TypeConversion(QStringLiteral("int"),
                                    ReadText(conversionElement, QStringLiteral("TargetType")));

    ComplexRepresentationPtr representation = inherited.GetComplexRepresentation();
    const QDomElement representationElement = Child(element, "ComplexRepresentation");
    if (!representationElement.isNull())
        representation = ReadComplexRepresentation(representationElement);

    AffixAppend affixes = inherited.GetAffixAppend();
    const QDomElement affixElement = Child(element, "AffixAppend");
    if (!affixElement.isNull())
        affixes = AffixAppend(ReadText(affixElement, QStringLiteral("Prefix")),
                              ReadText(affixElement, QStringLiteral("Suffix")));

    return VisualFormatting(std::move(conversion), std::move(transformation),
                            std::move(representation), std::move(affixes));
}

// --- registers ----------------------------------------------------------------------

RegisterPtr ReadPhysicalRegister(const QDomNode& element, const RegisterPool& registers,
                                 const FormatOptions& options) {
    // The PhysicalInformation fields are read before the check for a missing element. The check
    // happens inside the Address expression below.
    const QDomElement info = Child(element, "PhysicalInformation");
    QString description = ReadText(info, QStringLiteral("Description"));
    QString expandedName = ReadText(info, QStringLiteral("ExpandedName"));
    QString mnemonic = ReadText(info, QStringLiteral("Mnemonic"));
    // FailChild stands in a comma expression so that the conditional still has an integer operand;
    // the 0 is never used as an address when PhysicalInformation is missing.
    const std::int32_t address =
        info.isNull() ? (FailChild(element, QStringLiteral("PhysicalInformation"),
                                   QStringLiteral("is missing; it must give the Address")),
                         0)
                      : ReadInteger(info, QStringLiteral("Address"));
    QString identifier = ReadText(info, QStringLiteral("UniqueIdentifier"));
    PhysicalInformation information(std::move(identifier), std::move(mnemonic),
                                    std::move(expandedName), std::move(description),
                                    static_cast<std::uint16_t>(address));

    // The dependency is read first because the base register it resolves is needed by the
    // constraints and formatting reads that follow.
    DependencyRead dependency =
        ReadSpecialDependency(Child(element, "SpecialDependency"), registers, options);
    Constraints constraints = ReadConstraints(Child(element, "Constraints"), dependency.base);
    VisualFormatting formatting =
        ReadVisualFormatting(Child(element, "VisualFormatting"), dependency.base);
    return std::make_shared<PhysicalRegister>(std::move(dependency.dependency),
                                              std::move(constraints), std::move(formatting),
                                              std::move(information));
}

CompositionPtr ReadComposition(const QDomElement& element, const RegisterPtr& base) {
    if (element.isNull()) {
        // Without its own Composition, a register inherits only from a virtual base register. Any
        // other base, or no base, gives an empty Composition.
        if (const auto* virtualBase = dynamic_cast<const VirtualRegister*>(base.get()))
            return virtualBase->GetComposition();
        return std::make_shared<Composition>();
    }
    std::vector<Concatenation> parts;
    for (const QDomNode& entry : ListEntries(element, QStringLiteral("Concatenation")))
        parts.emplace_back(ReadRequiredEntryText(entry), Expression(QStringLiteral("VALUE")));
    return std::make_shared<Composition>(std::move(parts));
}

RegisterPtr ReadVirtualRegister(const QDomNode& element, const RegisterPool& registers,
                                const FormatOptions& options) {
    // Virtual registers carry no Address.
    const QDomElement info = Child(element, "VirtualInformation");
    QString description = ReadText(info, QStringLiteral("Description"));
    QString expandedName = ReadText(info, QStringLiteral("ExpandedName"));
    QString mnemonic = ReadText(info, QStringLiteral("Mnemonic"));
    QString identifier = ReadText(info, QStringLiteral("UniqueIdentifier"));
    VirtualInformation information(std::move(identifier), std::move(mnemonic),
                                   std::move(expandedName), std::move(description));

    DependencyRead dependency =
        ReadSpecialDependency(Child(element, "SpecialDependency"), registers, options);
    Constraints constraints = ReadConstraints(Child(element, "Constraints"), dependency.base);
    CompositionPtr composition = ReadComposition(Child(element, "Composition"), dependency.base);
    VisualFormatting formatting =
        ReadVisualFormatting(Child(element, "VisualFormatting"), dependency.base);
    return std::make_shared<VirtualRegister>(std::move(dependency.dependency),
                                             std::move(constraints), std::move(formatting),
                                             std::move(information), std::move(composition));
}

DeviceRegisters ReadRegisters(const QDomElement& root, RegisterPool& registers,
                              const FormatOptions& options) {
    const QDomElement element = Child(root, "Registers");
    RegisterList list;
    // The resulting list holds all physical registers followed by all virtual ones, whatever their
    // order in the file.
    for (const QDomNode& entry : ListEntries(element, QStringLiteral("PhysicalRegisters"))) {
        RegisterPtr read = ReadPhysicalRegister(entry, registers, options);
        // Each register is added to the pool right after it is read, so later entries can use it
        // as a base.
        registers.Add(read);
        list.push_back(std::move(read));
    }
    for (const QDomNode& entry : ListEntries(element, QStringLiteral("VirtualRegisters"))) {
        RegisterPtr read = ReadVirtualRegister(entry, registers, options);
        registers.Add(read);
        list.push_back(std::move(read));
    }

    const QDomElement configuration = Child(element, "ConfigurationRegisters");
    IdentificationRegisters identification =
        DeviceReaderParts::ReadIdentificationRegisters(configuration);
    CommunicationRegisters communication =
        DeviceReaderParts::ReadCommunicationRegisters(configuration);
    // The Autentication and Personalization names are required here. Version 1 files use a fixed
    // pair instead.
    const QStringList protectionPath{QStringLiteral("Registers"),
                                     QStringLiteral("ConfigurationRegisters"),
                                     QStringLiteral("ProtectionRegisters")};
    const QDomElement protectionElement = ChildPath(root, protectionPath);
    if (protectionElement.isNull())
        FailMissing(root, protectionPath,
                    QStringLiteral("is missing; it must name the Autentication and "
                                   "Personalization registers"));
    QString autentication = ReadRequiredText(protectionElement, QStringLiteral("Autentication"));
    QString personalization =
        ReadRequiredText(protectionElement, QStringLiteral("Personalization"));

    return DeviceRegisters(
        std::move(list), std::move(identification), std::move(communication),
        ProtectionRegisters(std::move(autentication), std::move(personalization)));
}

DeviceIdentification ReadIdentification(const QDomElement& root) {
    const QDomElement element = Child(root, "Identification");
    if (element.isNull())
        FailChild(root, QStringLiteral("Identification"),
                  QStringLiteral("is missing; it must give FirmwareVersion, Version and "
                                 "DeviceIdentifier"));
    const std::int32_t firmware = ReadInteger(element, QStringLiteral("FirmwareVersion"));
    // HardwareVersion is optional and takes FirmwareVersion's value when absent. For example,
    // FirmwareVersion 12 with no HardwareVersion gives hardware 12.
    const std::int32_t hardware = Child(element, "HardwareVersion").isNull()
                                      ? firmware
                                      : ReadInteger(element, QStringLiteral("HardwareVersion"));
    const std::int32_t version = ReadInteger(element, QStringLiteral("Version"));
    const std::int32_t identifier = ReadInteger(element, QStringLiteral("DeviceIdentifier"));
    return DeviceReaderParts::MakeIdentification(identifier, version, hardware, firmware);
}

} // namespace

// Shared entry point for any statement element. The element must exist and have a first child
// node, and that first child alone decides the result: Expression text (required), a Conditional,
// or else a plain Statement.
StatementPtr ReadStatementElement(const QDomElement& element, const QDomNode& parent,
                                  const QString& name) {
    if (element.isNull())
        FailChild(parent, name, QStringLiteral("is missing; a statement is required"));
    const QDomNode content = XmlDocument::FirstChildNode(element);
    if (content.isNull())
        Fail(element,
             QStringLiteral("is empty; a statement (Expression or Conditional) is required"));
    if (NameIs(content, "Expression"))
        return std::make_shared<Expression>(ReadRequiredEntryText(content));
    if (NameIs(content, "Conditional"))
        return ReadConditional(content.toElement());
    return Plain();
}

Communication ReadCommunication(const QDomElement& root) {
    const QDomElement communication = Child(root, "Communication");
    // A missing Communication or SupportedConfiguration reaches ReadSerialParameters as a null
    // element, through the chained Child calls.
    SerialParameters serial = DeviceReaderParts::ReadSerialParameters(
        Child(Child(communication, "SupportedConfiguration"), "Serial"));

    const QStringList protocolPath{QStringLiteral("Communication"),
                                   QStringLiteral("SupportedProtocols"),
                                   QStringLiteral("ModbusRTU")};
    // Communication/SupportedProtocols/ModbusRTU is the one required part of Communication. It is
    // also the failure raised when Communication itself is absent.
    const QDomElement protocolElement = ChildPath(root, protocolPath);
    if (protocolElement.isNull())
        FailMissing(root, protocolPath,
                    QStringLiteral("is missing; it must give the Modbus parameters"));
    ProtocolParametersPtr parameters = DeviceReaderParts::ReadModbusParameters(protocolElement);

    std::vector<ModbusRTUCommand> commands;
    // Each ModbusRTU entry under SupportedCommands must be an integer.
    for (const QDomNode& entry :
         ListEntries(Child(communication, "SupportedCommands"), QStringLiteral("ModbusRTU")))
        commands.emplace_back(ReadEntryInteger(entry));

    return Communication({std::move(serial)}, {std::move(parameters)}, std::move(commands));
}

Device ReadDevice(const QDomElement& root, RegisterPool& registers, const FormatOptions& options) {
    // The parts are read in this order, so the first failure stops the read before registers are
    // added to the pool.
    DeviceIdentification identification = ReadIdentification(root);
    About about = DeviceReaderParts::ReadAbout(Child(root, "About"));
    const QDomElement protection = Child(root, "Protection");
    QString password =
        protection.isNull()
            ? (FailChild(root, QStringLiteral("Protection"),
                         QStringLiteral("is missing; it must give the DefaultPassword")),
               QString())
            : ReadRequiredText(protection, QStringLiteral("DefaultPassword"));
    // Adds this file's registers to the given pool as a side effect.
    DeviceRegisters deviceRegisters = ReadRegisters(root, registers, options);
    Communication communication = ReadCommunication(root);
    return Device(identification, std::move(about), std::move(password), std::move(deviceRegisters),
                  std::move(communication));
}

// Uses the file-level pool and default-constructed FormatOptions.
Device ReadDevice(const QDomElement& root) {
    return ReadDevice(root, pool, FormatOptions());
}

// Call before a new load so that base registers from earlier loads can no longer be found.
void ResetRegisterPool() {
    pool.Clear();
}

} // namespace Cdevicedescriptionv6parser
