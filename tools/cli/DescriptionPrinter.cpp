/*
 * Turns loaded Device descriptions into readable text or into JSON for brevlo-cli. DevicesText and
 * DevicesJson walk the devices. DeviceText and DeviceJson print identification, about, password,
 * register names, serial and Modbus settings and function codes, then pass each register to
 * RegisterText or RegisterJson. Polymorphic members (statements, before- and after-write rules,
 * representations, protocol parameters) are told apart by dynamic_cast in small helpers, each with
 * a text and a JSON form. The two forms read the same getters but treat missing parts differently:
 * text drops empty optional lines, while JSON keeps its keys except modbusRTU, a register's
 * address or composition, and its naming fields.
 */
#include "DescriptionPrinter.h"

#include "description/AddressInterval.h"
#include "description/DecimalFormatting.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"

#include <QStringList>

namespace DescriptionPrinter {

namespace {

// Only adds double quotes, so an empty name still shows as "".
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Statement renderings span lines; indent their continuation lines under the label.
QString Indented(const QString& text, const QString& indent) {
    // Every newline gets the indent after it: "a\nb" with eight spaces gives "a\n        b".
    QString result = text;
    result.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    return result;
}

// The label sits six spaces in, under the register line's four, and conditional renderings
// continue eight spaces in so their later lines fall under the label's text. An empty slot prints
// "(missing)", a Conditional that is neither If nor Switch prints "(empty conditional)", and any
// other kind prints "(empty)", so only expressions and the two conditionals show their ToText().
QString StatementLine(const QString& label, const StatementPtr& statement) {
    const QString kind = StatementKind(statement);
    QString line = QStringLiteral("      ") + label + QStringLiteral(": ");
    if (kind == QLatin1String("Expression"))
        return line + statement->ToText() + QLatin1Char('\n');
    if (kind == QLatin1String("IfConditional") || kind == QLatin1String("SwitchConditional"))
        return line + Indented(statement->ToText(), QStringLiteral("        ")) + QLatin1Char('\n');
    if (kind == QLatin1String("none"))
        return line + QStringLiteral("(missing)\n");
    if (kind == QLatin1String("Conditional"))
        return line + QStringLiteral("(empty conditional)\n");
    return line + QStringLiteral("(empty)\n");
}

// Every slot gets both keys, including an empty one, whose kind is "none"; the text comes from
// RenderStatement, not from ToText.
QJsonObject StatementJson(const StatementPtr& statement) {
    return {{QStringLiteral("kind"), StatementKind(statement)},
            {QStringLiteral("text"), RenderStatement(statement)}};
}

// The numbers are joined by single spaces, so {9600, 19200} gives "9600 19200" and an empty list
// gives an empty string.
QString NumberList(const std::vector<std::int32_t>& numbers) {
    QStringList texts;
    for (std::int32_t number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(' '));
}

// The numbers stay JSON numbers rather than text.
QJsonArray NumberArray(const std::vector<std::int32_t>& numbers) {
    QJsonArray array;
    for (std::int32_t number : numbers)
        array.append(number);
    return array;
}

// Only a confirmation rule has a rendering; dynamic_cast on a null pointer gives null, so a
// missing rule and any other rule both print "(none)".
QString BeforeWriteText(const BeforeWriteRulePtr& rule) {
    if (const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(rule.get()))
        return QStringLiteral("confirm ") + Quoted(confirmation->GetMessage());
    return QStringLiteral("(none)");
}

// Unlike the text, JSON never says "none": a missing rule and an unrecognised one are both
// reported with the kind "BeforeWriteRule".
QJsonObject BeforeWriteJson(const BeforeWriteRulePtr& rule) {
    if (const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(rule.get()))
        return {{QStringLiteral("kind"), QStringLiteral("RequestUserConfirmation")},
                {QStringLiteral("message"), confirmation->GetMessage()}};
    return {{QStringLiteral("kind"), QStringLiteral("BeforeWriteRule")}};
}

QString AfterWriteText(const AfterWriteRulePtr& rule) {
    // The register list is tried before the address interval, so a rule that passes both checks is
    // shown as a list.
    if (const auto* list = dynamic_cast<const RegistersList*>(rule.get())) {
        // The identifiers are copied into a QStringList for its join, which gives for instance
        // "clear cached values of A, B".
        QStringList names(list->GetIdentifiers().begin(), list->GetIdentifiers().end());
        return QStringLiteral("clear cached values of ") + names.join(QStringLiteral(", "));
    }
    if (const auto* interval = dynamic_cast<const AddressInterval*>(rule.get()))
        return QStringLiteral("clear cached values of addresses %1 to %2")
            .arg(QString::number(interval->GetFirstAddress()),
                 QString::number(interval->GetLastAddress()));
    return QStringLiteral("(none)");
}

// The checks run in the same order as in AfterWriteText, but JSON names a bare
// ClearCachedRegisterValues rule apart from a missing or other rule, which the text shows alike as
// "(none)".
QJsonObject AfterWriteJson(const AfterWriteRulePtr& rule) {
    if (const auto* list = dynamic_cast<const RegistersList*>(rule.get())) {
        QJsonArray names;
        for (const QString& name : list->GetIdentifiers())
            names.append(name);
        return {{QStringLiteral("kind"), QStringLiteral("RegistersList")},
                {QStringLiteral("registers"), names}};
    }
    if (const auto* interval = dynamic_cast<const AddressInterval*>(rule.get()))
        return {{QStringLiteral("kind"), QStringLiteral("AddressInterval")},
                {QStringLiteral("firstAddress"), interval->GetFirstAddress()},
                {QStringLiteral("lastAddress"), interval->GetLastAddress()}};
    const bool clear = dynamic_cast<const ClearCachedRegisterValues*>(rule.get()) != nullptr;
    return {{QStringLiteral("kind"), clear ? QStringLiteral("ClearCachedRegisterValues")
                                           : QStringLiteral("AfterWriteRule")}};
}

// Each association becomes its value, " = " and its quoted representation, so values 0 and 1 shown
// as Off and On give: enumeration 0 = "Off", 1 = "On". Any other representation, or none, prints
// "(none)".
QString RepresentationText(const ComplexRepresentationPtr& representation) {
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation.get())) {
        QStringList entries;
        for (const Association& association : enumeration->GetAssociations())
            entries << association.GetValue() + QStringLiteral(" = ") +
                           Quoted(association.GetRepresentation());
        return QStringLiteral("enumeration ") + entries.join(QStringLiteral(", "));
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation.get()))
        return QStringLiteral("decimal places ") + Quoted(decimal->GetExponent());
    return QStringLiteral("(none)");
}

QJsonObject RepresentationJson(const ComplexRepresentationPtr& representation) {
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation.get())) {
        QJsonArray entries;
        for (const Association& association : enumeration->GetAssociations())
            entries.append(
                QJsonObject{{QStringLiteral("value"), association.GetValue()},
                            {QStringLiteral("representation"), association.GetRepresentation()}});
        return {{QStringLiteral("kind"), QStringLiteral("Enumeration")},
                {QStringLiteral("associations"), entries}};
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation.get()))
        return {{QStringLiteral("kind"), QStringLiteral("DecimalFormatting")},
                {QStringLiteral("exponent"), decimal->GetExponent()}};
    // The base kind name covers both a missing representation and an unrecognised one.
    return {{QStringLiteral("kind"), QStringLiteral("ComplexRepresentation")}};
}

// Gives the unique identifiers of a virtual register's parts in composition order, and an empty
// list for any other register.
QStringList CompositionParts(const Register& entry) {
    QStringList parts;
    if (const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(&entry))
        for (const Concatenation& part : virtualRegister->GetComposition()->GetParts())
            parts << part.GetUniqueIdentifier();
    return parts;
}

// Only the first Modbus RTU entry among the supported protocols is used; null tells the callers to
// leave out the Modbus line or key.
const ModbusRTUParameters* ModbusParameters(const Device& device) {
    for (const ProtocolParametersPtr& parameters :
         device.GetCommunication().GetSupportedProtocols())
        if (const auto* modbus = dynamic_cast<const ModbusRTUParameters*>(parameters.get()))
            return modbus;
    return nullptr;
}

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

// Null gives "none". Expression, If and Switch are tested before Conditional, so a type that
// passes several checks is named by the first one that matches; "Statement" is what remains.
QString StatementKind(const StatementPtr& statement) {
    if (!statement)
        return QStringLiteral("none");
    if (dynamic_cast<const Expression*>(statement.get()))
        return QStringLiteral("Expression");
    if (dynamic_cast<const IfConditional*>(statement.get()))
        return QStringLiteral("IfConditional");
    if (dynamic_cast<const SwitchConditional*>(statement.get()))
        return QStringLiteral("SwitchConditional");
    if (dynamic_cast<const Conditional*>(statement.get()))
        return QStringLiteral("Conditional");
    return QStringLiteral("Statement");
}

QString RegisterText(const Register& entry) {
    QString text;
    const RegisterInformation* information = entry.GetInformation();
    // Without information only this line is written, with no rules, limits or formatting;
    // RegisterJson still fills those in.
    if (!information)
        return QStringLiteral("    (blank register)\n");
    // Only a PhysicalRegister is shown with an address; every other register that has information
    // is written with "(virtual)".
    if (const auto* physical = dynamic_cast<const PhysicalRegister*>(&entry))
        text += QStringLiteral("    %1 at address %2")
                    .arg(information->GetUniqueIdentifier(),
                         QString::number(physical->GetPhysicalInformation().GetAddress()));
    else
        text += QStringLiteral("    %1 (virtual)").arg(information->GetUniqueIdentifier());
    text += QStringLiteral(": ") + Quoted(information->GetMnemonic()) + QStringLiteral(", ") +
            Quoted(information->GetExpandedName()) + QLatin1Char('\n');
    // The description, base register, type conversion and affixes are written only when they have
    // content, while the five statement slots, the two write rules and the representation always
    // get a line.
    if (!information->GetDescription().isEmpty())
        text += QStringLiteral("      Description: ") + information->GetDescription() +
                QLatin1Char('\n');

    const SpecialDependency& dependency = entry.GetSpecialDependency();
    if (!dependency.GetBaseRegister().isEmpty())
        text += QStringLiteral("      Base register: ") + dependency.GetBaseRegister() +
                QLatin1Char('\n');
    const Access& access = entry.GetConstraints().GetAccess();
    const Range& range = entry.GetConstraints().GetRange();
    text += StatementLine(QStringLiteral("Writable"), access.GetWritable());
    text += StatementLine(QStringLiteral("Displayable"), access.GetDisplayable());
    text += StatementLine(QStringLiteral("Dynamic"), access.GetDynamic());
    text += StatementLine(QStringLiteral("Lower limit"), range.GetLowerLimit());
    text += StatementLine(QStringLiteral("Upper limit"), range.GetUpperLimit());
    text += QStringLiteral("      Before write: ") +
            BeforeWriteText(dependency.GetBeforeWriteRule()) + QLatin1Char('\n');
    text += QStringLiteral("      After write: ") + AfterWriteText(dependency.GetAfterWriteRule()) +
            QLatin1Char('\n');

    const VisualFormatting& formatting = entry.GetVisualFormatting();
    const TypeConversion& conversion = formatting.GetTypeConversion();
    // Either type being set is enough; the other then prints as empty, as in "Type conversion:  to
    // X".
    if (!conversion.GetSourceType().isEmpty() || !conversion.GetTargetType().isEmpty())
        text += QStringLiteral("      Type conversion: %1 to %2\n")
                    .arg(conversion.GetSourceType(), conversion.GetTargetType());
    text += StatementLine(QStringLiteral("Transformation"),
                          formatting.GetValueTransformation().GetTransformationFormulae());
    text += StatementLine(QStringLiteral("Reverse"),
                          formatting.GetValueTransformation().GetReverseFormulae());
    text += QStringLiteral("      Representation: ") +
            RepresentationText(formatting.GetComplexRepresentation()) + QLatin1Char('\n');
    const AffixAppend& affixes = formatting.GetAffixAppend();
    if (!affixes.GetPrefix().isEmpty() || !affixes.GetSuffix().isEmpty())
        text += QStringLiteral("      Prefix %1, suffix %2\n")
                    .arg(Quoted(affixes.GetPrefix()), Quoted(affixes.GetSuffix()));
    // Only virtual registers get a composition line, and it is empty when the composition has no
    // parts.
    if (dynamic_cast<const VirtualRegister*>(&entry))
        text += QStringLiteral("      Composition: ") +
                CompositionParts(entry).join(QStringLiteral(", ")) + QLatin1Char('\n');
    return text;
}

// One device as text: a header "ProductName (ComercialName)", then device-wide lines two spaces
// in, then each register through RegisterText.
QString DeviceText(const Device& device) {
    const DeviceIdentification& identification = device.GetIdentification();
    const About& about = device.GetAbout();
    const DeviceRegisters& registers = device.GetRegisters();
    QString text =
        QStringLiteral("%1 (%2)\n").arg(about.GetProductName(), about.GetComercialName());
    if (!about.GetDescription().isEmpty())
        text += QStringLiteral("  ") + about.GetDescription() + QLatin1Char('\n');
    // The numbers are turned into text first so that the multi-argument arg fills %1 to %4 in one
    // pass; a value that itself contains "%2" is not substituted again.
    text += QStringLiteral("  Identification: DeviceIdentifier %1, Version %2, HardwareVersion %3, "
                           "FirmwareVersion %4\n")
                .arg(QString::number(identification.GetDeviceIdentifier()),
                     QString::number(identification.GetVersion()),
                     QString::number(identification.GetHardwareVersion()),
                     QString::number(identification.GetFirmwareVersion()));
    text +=
        QStringLiteral("  Default password: ") + device.GetDefaultPassword() + QLatin1Char('\n');
    // The identification registers are register names, not numbers, so they go into arg as they
    // are.
    text += QStringLiteral("  Identification registers: DeviceIdentifier %1, HardwareVersion %2, "
                           "FirmwareVersion %3\n")
                .arg(registers.GetIdentification().GetDeviceIdentifier(),
                     registers.GetIdentification().GetHardwareVersion(),
                     registers.GetIdentification().GetFirmwareVersion());
    text += QStringLiteral("  Address register: ") + registers.GetCommunication().GetAddress() +
            QLatin1Char('\n');
    text += QStringLiteral("  Protection registers: Autentication %1, Personalization %2\n")
                .arg(registers.GetProtection().GetAutentication(),
                     registers.GetProtection().GetPersonalization());
    // One line per supported serial configuration, each listing every allowed value; with no
    // configuration there is no Serial line.
    for (const SerialParameters& serial : device.GetCommunication().GetSupportedConfiguration())
        text += QStringLiteral("  Serial: baud rates %1; data bits %2; parity %3; stop bits %4\n")
                    .arg(NumberList(serial.GetBaudRate()), NumberList(serial.GetDataBits()),
                         NumberList(serial.GetParity()), NumberList(serial.GetStopBits()));
    if (const ModbusRTUParameters* modbus = ModbusParameters(device))
        text += QStringLiteral("  Modbus RTU: read command %1, write command %2, multiple read "
                               "%3, multiple write %4\n")
                    .arg(QString::number(modbus->GetDefaultReadCommand()),
                         QString::number(modbus->GetDefaultWriteCommand()),
                         YesNo(modbus->GetAllowsMultipleRead()),
                         YesNo(modbus->GetAllowsMultipleWrite()));
    // The codes are gathered into an int32 vector so that NumberList formats them the same way as
    // the serial values.
    std::vector<std::int32_t> codes;
    for (const ModbusRTUCommand& command : device.GetCommunication().GetSupportedCommands())
        codes.push_back(command.GetCode());
    text += QStringLiteral("  Function codes: ") + NumberList(codes) + QLatin1Char('\n');
    // The count covers every entry, blank registers included, and each gets its block in list
    // order.
    text += QStringLiteral("  Registers (%1):\n").arg(registers.GetRegisters().size());
    for (const RegisterPtr& entry : registers.GetRegisters())
        text += RegisterText(*entry);
    return text;
}

// The kind "blank" here means neither physical nor virtual; it is decided by type alone, apart
// from whether information is present.
QJsonObject RegisterJson(const Register& entry) {
    QJsonObject json;
    const RegisterInformation* information = entry.GetInformation();
    if (const auto* physical = dynamic_cast<const PhysicalRegister*>(&entry)) {
        json[QStringLiteral("kind")] = QStringLiteral("physical");
        json[QStringLiteral("address")] = physical->GetPhysicalInformation().GetAddress();
    } else if (dynamic_cast<const VirtualRegister*>(&entry)) {
        json[QStringLiteral("kind")] = QStringLiteral("virtual");
        QJsonArray parts;
        for (const QString& part : CompositionParts(entry))
            parts.append(part);
        json[QStringLiteral("composition")] = parts;
    } else {
        json[QStringLiteral("kind")] = QStringLiteral("blank");
    }
    // Without information the four naming keys are left out altogether rather than written empty.
    if (information) {
        json[QStringLiteral("uniqueIdentifier")] = information->GetUniqueIdentifier();
        json[QStringLiteral("mnemonic")] = information->GetMnemonic();
        json[QStringLiteral("expandedName")] = information->GetExpandedName();
        json[QStringLiteral("description")] = information->GetDescription();
    }
    // The rule, limit and formatting keys are written for every register; an absent statement
    // appears with the kind "none", and string fields are written even when empty.
    const SpecialDependency& dependency = entry.GetSpecialDependency();
    json[QStringLiteral("baseRegister")] = dependency.GetBaseRegister();
    json[QStringLiteral("beforeWriteRule")] = BeforeWriteJson(dependency.GetBeforeWriteRule());
    json[QStringLiteral("afterWriteRule")] = AfterWriteJson(dependency.GetAfterWriteRule());
    const Access& access = entry.GetConstraints().GetAccess();
    const Range& range = entry.GetConstraints().GetRange();
    json[QStringLiteral("writable")] = StatementJson(access.GetWritable());
    json[QStringLiteral("displayable")] = StatementJson(access.GetDisplayable());
    json[QStringLiteral("dynamic")] = StatementJson(access.GetDynamic());
    json[QStringLiteral("lowerLimit")] = StatementJson(range.GetLowerLimit());
    json[QStringLiteral("upperLimit")] = StatementJson(range.GetUpperLimit());
    const VisualFormatting& formatting = entry.GetVisualFormatting();
    json[QStringLiteral("sourceType")] = formatting.GetTypeConversion().GetSourceType();
    json[QStringLiteral("targetType")] = formatting.GetTypeConversion().GetTargetType();
    json[QStringLiteral("transformationFormulae")] =
        StatementJson(formatting.GetValueTransformation().GetTransformationFormulae());
    json[QStringLiteral("reverseFormulae")] =
        StatementJson(formatting.GetValueTransformation().GetReverseFormulae());
    json[QStringLiteral("representation")] =
        RepresentationJson(formatting.GetComplexRepresentation());
    json[QStringLiteral("prefix")] = formatting.GetAffixAppend().GetPrefix();
    json[QStringLiteral("suffix")] = formatting.GetAffixAppend().GetSuffix();
    return json;
}

// Every key is always present except modbusRTU, which appears only when ModbusParameters finds
// Modbus RTU settings; numbers stay JSON numbers.
QJsonObject DeviceJson(const Device& device) {
    const DeviceIdentification& identification = device.GetIdentification();
    const DeviceRegisters& registers = device.GetRegisters();
    QJsonObject json;
    json[QStringLiteral("identification")] =
        QJsonObject{{QStringLiteral("deviceIdentifier"), identification.GetDeviceIdentifier()},
                    {QStringLiteral("version"), identification.GetVersion()},
                    {QStringLiteral("hardwareVersion"), identification.GetHardwareVersion()},
                    {QStringLiteral("firmwareVersion"), identification.GetFirmwareVersion()}};
    json[QStringLiteral("about")] =
        QJsonObject{{QStringLiteral("productName"), device.GetAbout().GetProductName()},
                    {QStringLiteral("comercialName"), device.GetAbout().GetComercialName()},
                    {QStringLiteral("description"), device.GetAbout().GetDescription()}};
    json[QStringLiteral("defaultPassword")] = device.GetDefaultPassword();
    json[QStringLiteral("identificationRegisters")] = QJsonObject{
        {QStringLiteral("deviceIdentifier"), registers.GetIdentification().GetDeviceIdentifier()},
        {QStringLiteral("hardwareVersion"), registers.GetIdentification().GetHardwareVersion()},
        {QStringLiteral("firmwareVersion"), registers.GetIdentification().GetFirmwareVersion()}};
    json[QStringLiteral("addressRegister")] = registers.GetCommunication().GetAddress();
    json[QStringLiteral("protectionRegisters")] = QJsonObject{
        {QStringLiteral("autentication"), registers.GetProtection().GetAutentication()},
        {QStringLiteral("personalization"), registers.GetProtection().GetPersonalization()}};
    QJsonArray serials;
    for (const SerialParameters& serial : device.GetCommunication().GetSupportedConfiguration())
        serials.append(
            QJsonObject{{QStringLiteral("baudRate"), NumberArray(serial.GetBaudRate())},
                        {QStringLiteral("dataBits"), NumberArray(serial.GetDataBits())},
                        {QStringLiteral("parity"), NumberArray(serial.GetParity())},
                        {QStringLiteral("stopBits"), NumberArray(serial.GetStopBits())}});
    json[QStringLiteral("serial")] = serials;
    if (const ModbusRTUParameters* modbus = ModbusParameters(device))
        json[QStringLiteral("modbusRTU")] =
            QJsonObject{{QStringLiteral("defaultReadCommand"), modbus->GetDefaultReadCommand()},
                        {QStringLiteral("defaultWriteCommand"), modbus->GetDefaultWriteCommand()},
                        {QStringLiteral("allowsMultipleRead"), modbus->GetAllowsMultipleRead()},
                        {QStringLiteral("allowsMultipleWrite"), modbus->GetAllowsMultipleWrite()}};
    QJsonArray codes;
    for (const ModbusRTUCommand& command : device.GetCommunication().GetSupportedCommands())
        codes.append(command.GetCode());
    json[QStringLiteral("functionCodes")] = codes;
    QJsonArray list;
    for (const RegisterPtr& entry : registers.GetRegisters())
        list.append(RegisterJson(*entry));
    json[QStringLiteral("registers")] = list;
    return json;
}

// A count line, then an empty line before each device: two devices give "2 device description(s)",
// an empty line, the first device, an empty line and the second. With no devices only "0 device
// description(s)" is written.
QString DevicesText(const std::vector<Device>& devices) {
    QString text = QStringLiteral("%1 device description(s)\n").arg(devices.size());
    for (const Device& device : devices)
        text += QLatin1Char('\n') + DeviceText(device);
    return text;
}

// The array keeps the order of the input vector.
QJsonArray DevicesJson(const std::vector<Device>& devices) {
    QJsonArray array;
    for (const Device& device : devices)
        array.append(DeviceJson(device));
    return array;
}

} // namespace DescriptionPrinter
