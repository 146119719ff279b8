/*
 * Unit tests for the description reader. Each case builds XML fragments in a DescriptionParts,
 * loads them through a DescriptionFolder into a Device, and checks the objects the reader produced
 * for identification, communication, registers and their rules. Where an element is absent or
 * unrecognized, the tests expect a plain Statement or a base rule object, so the anonymous helpers
 * tell statements apart by their exact dynamic type. Each case builds its own folder, so no state
 * is shared between tests.
 */
#include "DescriptionFolder.h"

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

#include <typeinfo>

namespace {
// Reads a description whose only physical register "A" has the given children.
RegisterPtr ReadRegister(const QString& children) {
    // The second argument to RegisterElement becomes the address, as the 70000-to-4464 case below
    // shows; the register is then found again by its identifier "A".
    DescriptionFolder folder;
    DescriptionParts parts;
    parts.physical = RegisterElement("A", 1, children);
    return folder.LoadOne(parts).FindRegister(QStringLiteral("A"));
}

// True only for an Expression whose text matches exactly, letter case included. A null statement
// or any other statement kind gives false, because dynamic_cast of a null pointer yields null.
bool IsExpression(const StatementPtr& statement, const char* text) {
    const auto* expression = dynamic_cast<const Expression*>(statement.get());
    return expression && expression->GetText() == QString::fromUtf8(text);
}

// Compares the exact type, so subclasses such as Expression or Conditional give false; this picks
// out the reader's plain fallback statement. The null check must come first, since dereferencing a
// null pointer for typeid would be invalid.
bool IsPlain(const StatementPtr& statement) {
    return statement && typeid(*statement) == typeid(Statement);
}

// Wraps inner in Constraints and Access, so a test can set just the access statements of register
// A.
QString AccessElement(const char* inner) {
    return QStringLiteral("<Constraints><Access>") + QString::fromUtf8(inner) +
           QStringLiteral("</Access></Constraints>");
}
} // namespace

TEST(Reader, ReadsIdentificationAboutPasswordAndCommunication) {
    DescriptionFolder folder;
    DescriptionParts parts;
    // Version has a leading space and a '$' prefix; the expected 16 shows that the text is trimmed
    // and read as hexadecimal.
    parts.identification =
        QStringLiteral("<FirmwareVersion>70000</FirmwareVersion><Version> $10</Version>"
                       "<DeviceIdentifier>0xFFFF</DeviceIdentifier>");
    parts.about = QStringLiteral("<ProductName>P</ProductName><ComercialName>C</ComercialName>"
                                 "<Description>D</Description>");
    parts.communication = QStringLiteral(
        "<SupportedConfiguration><Serial><BaudRate><B>9600</B><B>19200</B></BaudRate>"
        "<DataBits><D>8</D></DataBits><Parity><P>None</P><P>EVEN</P><P>par</P>"
        "<P>odd</P><P>mpar</P></Parity><StopBits><S>1</S></StopBits></Serial>"
        "</SupportedConfiguration>"
        "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>TRUE</AllowsMultipleWrite>"
        "<AllowsMultipleRead>0</AllowsMultipleRead><DefaultWriteCommand>16"
        "</DefaultWriteCommand><DefaultReadCommand>4</DefaultReadCommand></ModbusRTU>"
        "</SupportedProtocols><SupportedCommands><ModbusRTU><C>3</C><C>70</C>"
        "</ModbusRTU></SupportedCommands>");
    const Device device = folder.LoadOne(parts);

    const DeviceIdentification& id = device.GetIdentification();
    EXPECT_EQ(id.GetFirmwareVersion(), 4464); // low 16 bits of 70000
    EXPECT_EQ(id.GetHardwareVersion(), 4464); // absent: the firmware version
    EXPECT_EQ(id.GetVersion(), 16);
    EXPECT_EQ(id.GetDeviceIdentifier(), 0xFFFF);
    EXPECT_EQ(device.GetAbout().GetComercialName(), QStringLiteral("C"));
    // None of the parts set here mentions a password, yet 1234 is expected.
    EXPECT_EQ(device.GetDefaultPassword(), QStringLiteral("1234"));

    const Communication& communication = device.GetCommunication();
    ASSERT_EQ(communication.GetSupportedConfiguration().size(), 1u);
    const SerialParameters& serial = communication.GetSupportedConfiguration()[0];
    EXPECT_EQ(serial.GetBaudRate(), (std::vector<std::int32_t>{9600, 19200}));
    // The parity names map as None to 0, EVEN and par to 2, and odd and mpar to 1, in file order.
    EXPECT_EQ(serial.GetParity(), (std::vector<std::int32_t>{0, 2, 2, 1, 1}));
    EXPECT_EQ(serial.GetStopBits(), (std::vector<std::int32_t>{1}));
    ASSERT_EQ(communication.GetSupportedProtocols().size(), 1u);
    const auto* modbus =
        dynamic_cast<const ModbusRTUParameters*>(communication.GetSupportedProtocols()[0].get());
    ASSERT_NE(modbus, nullptr);
    EXPECT_EQ(modbus->GetDefaultReadCommand(), 4);
    EXPECT_EQ(modbus->GetDefaultWriteCommand(), 16);
    // TRUE counts as true and 0 as false for the ModbusRTU boolean flags.
    EXPECT_TRUE(modbus->GetAllowsMultipleWrite());
    EXPECT_FALSE(modbus->GetAllowsMultipleRead());
    ASSERT_EQ(communication.GetSupportedCommands().size(), 2u);
    // Commands keep their file order: the second C element, 70, is at index 1.
    EXPECT_EQ(communication.GetSupportedCommands()[1].GetCode(), 70);
}

TEST(Reader, EmptyCommunicationListsGiveOneEmptySerialEntry) {
    DescriptionFolder folder;
    const Device device = folder.LoadOne(DescriptionParts());
    // Even with every part empty, the reader yields one serial configuration, whose lists are
    // empty, while the command list stays empty.
    ASSERT_EQ(device.GetCommunication().GetSupportedConfiguration().size(), 1u);
    EXPECT_TRUE(device.GetCommunication().GetSupportedConfiguration()[0].GetBaudRate().empty());
    EXPECT_TRUE(device.GetCommunication().GetSupportedCommands().empty());
}

TEST(Reader, RegistersComePhysicalFirstThenVirtualWithTheirConfigurationRegisters) {
    DescriptionFolder folder;
    DescriptionParts parts;
    // The second V element is empty, so it gives a virtual register with no VirtualInformation at
    // all.
    parts.virtuals = QStringLiteral("<V><VirtualInformation><UniqueIdentifier>V1</UniqueIdentifier>"
                                    "<Mnemonic>M</Mnemonic></VirtualInformation></V><V/>");
    // 70000 becomes 4464 (70000 - 65536) and -1 becomes 65535, so only the low 16 bits of an
    // address are kept.
    parts.physical = RegisterElement("P1", 70000) + RegisterElement("P2", -1);
    parts.configuration = QStringLiteral(
        "<IdentificationRegisters><FirmwareVersion>F</FirmwareVersion>"
        "<HardwareVersion>H</HardwareVersion><DeviceIdentifier>D</DeviceIdentifier>"
        "</IdentificationRegisters><CommunicationRegisters><Address>P1</Address>"
        "</CommunicationRegisters><ProtectionRegisters><Autentication>P1"
        "</Autentication><Personalization>P2</Personalization></ProtectionRegisters>");
    const Device device = folder.LoadOne(parts);
    const RegisterList& list = device.GetRegisters().GetRegisters();
    // Physical registers come first, in file order, followed by the two virtual registers,
    // whatever order the part strings were assigned in.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->GetUniqueIdentifier(), QStringLiteral("P1"));
    EXPECT_EQ(dynamic_cast<const PhysicalRegister&>(*list[0]).GetPhysicalInformation().GetAddress(),
              4464);
    EXPECT_EQ(dynamic_cast<const PhysicalRegister&>(*list[1]).GetPhysicalInformation().GetAddress(),
              65535);
    EXPECT_EQ(list[2]->GetInformation()->GetMnemonic(), QStringLiteral("M"));
    // A virtual register without VirtualInformation has four empty texts.
    ASSERT_NE(dynamic_cast<const VirtualRegister*>(list[3].get()), nullptr);
    EXPECT_TRUE(list[3]->GetUniqueIdentifier().isEmpty());
    EXPECT_TRUE(
        dynamic_cast<const VirtualRegister&>(*list[3]).GetComposition()->GetParts().empty());

    // Configuration registers are stored as identifier texts rather than resolved registers, which
    // is why both Address and Autentication can name P1.
    const DeviceRegisters& registers = device.GetRegisters();
    EXPECT_EQ(registers.GetIdentification().GetFirmwareVersion(), QStringLiteral("F"));
    EXPECT_EQ(registers.GetIdentification().GetHardwareVersion(), QStringLiteral("H"));
    EXPECT_EQ(registers.GetIdentification().GetDeviceIdentifier(), QStringLiteral("D"));
    EXPECT_EQ(registers.GetCommunication().GetAddress(), QStringLiteral("P1"));
    EXPECT_EQ(registers.GetProtection().GetAutentication(), QStringLiteral("P1"));
    EXPECT_EQ(registers.GetProtection().GetPersonalization(), QStringLiteral("P2"));
}

TEST(Reader, RegisterWithoutRuleElementsGetsTheReaderDefaults) {
    // An empty children string gives register A no Constraints, SpecialDependency or
    // VisualFormatting elements at all.
    const RegisterPtr entry = ReadRegister(QString());
    const ::Access& access = entry->GetConstraints().GetAccess();
    // With no Access element, the defaults are Expressions with lowercase text: writable and
    // displayable true, dynamic false.
    EXPECT_TRUE(IsExpression(access.GetWritable(), "true"));
    EXPECT_TRUE(IsExpression(access.GetDisplayable(), "true"));
    EXPECT_TRUE(IsExpression(access.GetDynamic(), "false"));
    // A missing Range gives both limits the Expression true, while an empty Range element leaves
    // them plain, as RangeWithoutChildrenSetsNoLimits shows.
    EXPECT_TRUE(IsExpression(entry->GetConstraints().GetRange().GetLowerLimit(), "true"));
    EXPECT_TRUE(IsExpression(entry->GetConstraints().GetRange().GetUpperLimit(), "true"));
    const SpecialDependency& dependency = entry->GetSpecialDependency();
    EXPECT_TRUE(dependency.GetBaseRegister().isEmpty());
    // The absent rules are base-class objects rather than null; the typeid check dereferences
    // them.
    EXPECT_EQ(typeid(*dependency.GetBeforeWriteRule()), typeid(BeforeWriteRule));
    EXPECT_EQ(typeid(*dependency.GetAfterWriteRule()), typeid(AfterWriteRule));
    const VisualFormatting& formatting = entry->GetVisualFormatting();
    EXPECT_TRUE(formatting.GetTypeConversion().GetSourceType().isEmpty());
    // An absent transformation formula is a plain Statement, not an Expression.
    EXPECT_TRUE(IsPlain(formatting.GetValueTransformation().GetTransformationFormulae()));
    EXPECT_EQ(typeid(*formatting.GetComplexRepresentation()), typeid(ComplexRepresentation));
}

TEST(Reader, AccessChildrenEachFallBackAlone) {
    const RegisterPtr entry =
        ReadRegister(AccessElement("<Dynamic><Expression>TRUE</Expression></Dynamic>"));
    const ::Access& access = entry->GetConstraints().GetAccess();
    // Only Dynamic is given, yet Writable and Displayable still get their defaults, so defaults
    // are applied per child and not per Access element.
    EXPECT_TRUE(IsExpression(access.GetWritable(), "true"));
    EXPECT_TRUE(IsExpression(access.GetDisplayable(), "true"));
    // The given text keeps its case, TRUE, unlike the lowercase defaults.
    EXPECT_TRUE(IsExpression(access.GetDynamic(), "TRUE"));
}

TEST(Reader, StatementElementsAreDecidedByTheirFirstChildNode) {
    // Text directly in Writable is not an Expression: a plain statement, so not writable.
    EXPECT_TRUE(IsPlain(ReadRegister(AccessElement("<Writable>true</Writable>"))
                            ->GetConstraints()
                            .GetAccess()
                            .GetWritable()));
    // A comment first also gives a plain statement, even with an Expression after it.
    EXPECT_TRUE(IsPlain(
        ReadRegister(AccessElement("<Writable><!-- c --><Expression>1</Expression></Writable>"))
            ->GetConstraints()
            .GetAccess()
            .GetWritable()));
    // Names of the statement kinds are compared without regard to letter case.
    EXPECT_TRUE(
        IsExpression(ReadRegister(AccessElement("<Writable><EXPRESSION>X</EXPRESSION></Writable>"))
                         ->GetConstraints()
                         .GetAccess()
                         .GetWritable(),
                     "X"));
    // CDATA is text too.
    EXPECT_TRUE(IsExpression(
        ReadRegister(AccessElement("<Writable><Expression><![CDATA[A<B]]></Expression></Writable>"))
            ->GetConstraints()
            .GetAccess()
            .GetWritable(),
        "A<B"));
    // Another kind of conditional is a plain Conditional.
    const StatementPtr other =
        ReadRegister(AccessElement("<Writable><Conditional><Loop/></Conditional></Writable>"))
            ->GetConstraints()
            .GetAccess()
            .GetWritable();
    // An unknown conditional kind such as Loop gives a base Conditional, not a plain Statement.
    EXPECT_EQ(typeid(*other), typeid(Conditional));
}

TEST(Reader, IfAndSwitchStatements) {
    // The Condition text is taken from its child whatever that child is named, while an Else whose
    // child is unknown falls back to a plain statement.
    const RegisterPtr entry = ReadRegister(AccessElement(
        "<Writable><Conditional><If><Condition><Whatever>MODE=1</Whatever></Condition>"
        "<Then><Expression>TRUE</Expression></Then><Else><Nothing/></Else></If></Conditional></"
        "Writable>"
        "<Displayable><Conditional><Switch><Selector>MODE</Selector><Cases>"
        "<C><Statement><Expression>a</Expression></Statement></C>"
        "<C><Value>7</Value><Statement><Expression>b</Expression></Statement></C>"
        "<C><Statement><Conditional><If><Condition>X</Condition><Then><Expression>c</Expression></"
        "Then>"
        "<Else><Expression>d</Expression></Else></If></Conditional></Statement></C>"
        "</Cases><DefaultCase><Statement><Expression>e</Expression></Statement></DefaultCase>"
        "</Switch></Conditional></Displayable>"));
    const ::Access& access = entry->GetConstraints().GetAccess();
    const auto* ifStatement = dynamic_cast<const IfConditional*>(access.GetWritable().get());
    ASSERT_NE(ifStatement, nullptr);
    EXPECT_EQ(ifStatement->GetCondition().GetText(), QStringLiteral("MODE=1"));
    EXPECT_TRUE(IsPlain(ifStatement->GetElse()));
    // Each branch is rendered on its own line behind a tab; a plain Else renders as nothing after
    // ELSE.
    EXPECT_EQ(ifStatement->ToText(), QStringLiteral("\n IF MODE=1\n\t THEN TRUE\n\t ELSE "));

    const auto* switchStatement =
        dynamic_cast<const SwitchConditional*>(access.GetDisplayable().get());
    ASSERT_NE(switchStatement, nullptr);
    ASSERT_EQ(switchStatement->GetCases().size(), 3u);
    // Cases without Value take their position: the third case's value is "2".
    EXPECT_EQ(switchStatement->GetCases()[0].GetValue(), QStringLiteral("0"));
    EXPECT_EQ(switchStatement->GetCases()[1].GetValue(), QStringLiteral("7"));
    EXPECT_EQ(switchStatement->GetCases()[2].GetValue(), QStringLiteral("2"));
    // The nested If renders its own leading newline, which is why the text after CASE 2 :
    // continues on the next line.
    EXPECT_EQ(switchStatement->ToText(),
              QStringLiteral("\n SWITCH MODE\n\t CASE 0 : a\n\t CASE 7 : b"
                             "\n\t CASE 2 : \n IF X\n\t THEN c\n\t ELSE d\n\t DEFAULT: e"));
}

TEST(Reader, RangeWithoutChildrenSetsNoLimits) {
    const Range& range = ReadRegister(QStringLiteral("<Constraints><Range/></Constraints>"))
                             ->GetConstraints()
                             .GetRange();
    // An empty Range element leaves both limits plain, unlike a register with no Range at all,
    // which gets true limits.
    EXPECT_TRUE(IsPlain(range.GetLowerLimit()));
    EXPECT_TRUE(IsPlain(range.GetUpperLimit()));
}

TEST(Reader, WriteRules) {
    // Builds register A whose AfterWriteRules wrap the given element in ClearCachedRegisterValues,
    // next to an empty BeforeWriteRules element.
    const auto rules = [](const char* afterWrite) {
        return ReadRegister(
                   QStringLiteral("<SpecialDependency><AfterWriteRules><ModificationDependency>"
                                  "<ClearCachedRegisterValues>") +
                   QString::fromUtf8(afterWrite) +
                   QStringLiteral("</ClearCachedRegisterValues></ModificationDependency>"
                                  "</AfterWriteRules><BeforeWriteRules/></SpecialDependency>"))
            ->GetSpecialDependency();
    };
    // The element is spelled registerslist in lowercase, yet a RegistersList results, so rule
    // names are matched without regard to case.
    const SpecialDependency list = rules("<registerslist><I>B</I><I>C</I></registerslist>");
    const auto* registersList = dynamic_cast<const RegistersList*>(list.GetAfterWriteRule().get());
    ASSERT_NE(registersList, nullptr);
    EXPECT_EQ(registersList->GetIdentifiers(),
              (std::vector<QString>{QStringLiteral("B"), QStringLiteral("C")}));
    // BeforeWriteRules always asks for confirmation; without Message the message is empty.
    const auto* confirmation =
        dynamic_cast<const RequestUserConfirmation*>(list.GetBeforeWriteRule().get());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->GetMessage().isEmpty());

    // A RegistersList with no items still gives that type, with an empty identifier list.
    EXPECT_TRUE(dynamic_cast<const RegistersList&>(*rules("<RegistersList/>").GetAfterWriteRule())
                    .GetIdentifiers()
                    .empty());
    // Addresses accept both decimal and 0x hexadecimal: 40 stays 40 and 0x20 gives 32.
    const auto* interval = dynamic_cast<const AddressInterval*>(
        rules("<AddressInterval><FirstAddress><Address>40</Address></FirstAddress>"
              "<LastAddress><Address>0x20</Address></LastAddress></AddressInterval>")
            .GetAfterWriteRule()
            .get());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->GetFirstAddress(), 40);
    EXPECT_EQ(interval->GetLastAddress(), 32);
    // An unknown rule element falls back to a base ClearCachedRegisterValues object.
    EXPECT_EQ(typeid(*rules("<Something/>").GetAfterWriteRule()),
              typeid(ClearCachedRegisterValues));
}

TEST(Reader, VisualFormatting) {
    const VisualFormatting formatting =
        ReadRegister(
            QStringLiteral(
                "<VisualFormatting><ValueTransformation><TransformationFormulae><Expression>"
                "VALUE*2</Expression></TransformationFormulae><ReverseFormulae><Expression>"
                "VALUE/2</Expression></ReverseFormulae></ValueTransformation>"
                "<TypeConversion><SourceType>float</SourceType><TargetType>BCD1</TargetType>"
                "</TypeConversion><ComplexRepresentation><DecimalFormatting><SimplePotentiation>"
                "<Exponent>DECIMALS</Exponent></SimplePotentiation></DecimalFormatting>"
                "<Enumeration><E><Representation>off</Representation></E><!-- two -->"
                "<E><Value>9</Value><Representation>on</Representation></E><E/></Enumeration>"
                "</ComplexRepresentation><AffixAppend><Prefix>Lv </Prefix><Suffix> mA</Suffix>"
                "</AffixAppend></VisualFormatting>"))
            ->GetVisualFormatting();
    EXPECT_TRUE(
        IsExpression(formatting.GetValueTransformation().GetTransformationFormulae(), "VALUE*2"));
    EXPECT_TRUE(IsExpression(formatting.GetValueTransformation().GetReverseFormulae(), "VALUE/2"));
    // The source type is always "int", whatever the file says.
    EXPECT_EQ(formatting.GetTypeConversion().GetSourceType(), QStringLiteral("int"));
    EXPECT_EQ(formatting.GetTypeConversion().GetTargetType(), QStringLiteral("BCD1"));
    EXPECT_EQ(formatting.GetAffixAppend().GetPrefix(), QStringLiteral("Lv "));
    EXPECT_EQ(formatting.GetAffixAppend().GetSuffix(), QStringLiteral(" mA"));
    // Enumeration wins over DecimalFormatting, whatever their order.
    const auto* enumeration =
        dynamic_cast<const Enumeration*>(formatting.GetComplexRepresentation().get());
    ASSERT_NE(enumeration, nullptr);
    const std::vector<Association>& entries = enumeration->GetAssociations();
    // The Enumeration has three E elements and one comment, yet there are four associations,
    // because the comment between the E elements takes a slot.
    ASSERT_EQ(entries.size(), 4u);
    // An entry without Value takes its position: the first E is 0, the comment is 1, and the last
    // E is 3 even though the E before it says 9.
    EXPECT_EQ(entries[0].GetValue(), QStringLiteral("0"));
    EXPECT_EQ(entries[0].GetRepresentation(), QStringLiteral("off"));
    EXPECT_EQ(entries[1].GetValue(), QStringLiteral("1")); // the comment
    EXPECT_EQ(entries[2].GetValue(), QStringLiteral("9"));
    EXPECT_EQ(entries[3].GetValue(), QStringLiteral("3"));
    EXPECT_TRUE(entries[3].GetRepresentation().isEmpty());

    const auto decimal = [](const char* inner) {
        const RegisterPtr entry = ReadRegister(
            QStringLiteral("<VisualFormatting><ComplexRepresentation>") + QString::fromUtf8(inner) +
            QStringLiteral("</ComplexRepresentation></VisualFormatting>"));
        return dynamic_cast<const DecimalFormatting*>(
            entry->GetVisualFormatting().GetComplexRepresentation().get());
    };
    // An empty DecimalFormatting is still read as a DecimalFormatting.
    ASSERT_NE(decimal("<DecimalFormatting/>"), nullptr);
    // With no SimplePotentiation, the exponent is left empty.
    EXPECT_TRUE(decimal("<DecimalFormatting/>")->GetExponent().isEmpty());
    EXPECT_EQ(
        decimal("<DecimalFormatting><SimplePotentiation><Exponent>2</Exponent></SimplePotentiation>"
                "</DecimalFormatting>")
            ->GetExponent(),
        QStringLiteral("2"));
    // An unknown child of ComplexRepresentation gives no DecimalFormatting, so the cast yields
    // null.
    EXPECT_EQ(decimal("<Other/>"), nullptr);
}

TEST(Reader, OnlyTheFirstOfSameNamedSiblingsIsRead) {
    DescriptionFolder folder;
    DescriptionParts parts;
    // The register has two Address elements, two PhysicalInformation elements and two Writable
    // elements. Only the first of each is used, so the address is 5 and Writable stays the
    // Expression one.
    parts.physical =
        QStringLiteral("<R><PhysicalInformation><Address>5</Address><Address>x</Address>"
                       "<UniqueIdentifier>A</UniqueIdentifier></PhysicalInformation>"
                       "<PhysicalInformation><Address>6</Address></PhysicalInformation>"
                       "<Constraints><Access><Writable><Expression>one</Expression></Writable>"
                       "<Writable>broken</Writable></Access></Constraints></R>");
    parts.about =
        QStringLiteral("<ProductName>first</ProductName><ProductName>second</ProductName>");
    const Device device = folder.LoadOne(parts);
    EXPECT_EQ(device.GetAbout().GetProductName(), QStringLiteral("first"));
    // Finding the register by address 5 shows that neither the second Address x nor the second
    // PhysicalInformation's 6 replaced the first.
    const RegisterPtr entry = device.FindPhysicalRegister(5);
    EXPECT_EQ(entry->GetUniqueIdentifier(), QStringLiteral("A"));
    EXPECT_TRUE(IsExpression(entry->GetConstraints().GetAccess().GetWritable(), "one"));
}

TEST(Reader, AcceptsADocumentTypeDeclaration) {
    DescriptionFolder folder;
    DescriptionParts parts;
    // Text gives the whole document built from the parts; the declaration is inserted just before
    // the root Device element.
    QString text = parts.Text();
    text.replace(QStringLiteral("<Device "), QStringLiteral("<!DOCTYPE Device>\n<Device "));
    folder.Write(QStringLiteral("a.dsx"), text);
    // One loaded device shows that the DOCTYPE line did not stop the file from being read.
    EXPECT_EQ(folder.Load().size(), 1u);
}
