/*
 * Feeds the loader one faulty description after a valid one and checks the error message for each
 * kind of fault. WithRegister puts children under register A at address 1. AccessElement wraps
 * them in Constraints/Access, and AfterWrite wraps them in
 * SpecialDependency/AfterWriteRules/ModificationDependency. kProtocol is the same ModbusRTU block
 * that DescriptionParts uses by default. Each case edits one part of a default DescriptionParts
 * and lists fragments the error must hold: the element path from Device down, an index where a
 * list has several entries, and the offending text in quotes.
 */
#include "DescriptionFolder.h"

#include <functional>

namespace {
QString WithRegister(const char* children) {
    return RegisterElement("A", 1, QString::fromUtf8(children));
}

// The std::string temporary lives until the end of the full expression, so its c_str() stays valid
// for the whole WithRegister call.
QString AccessElement(const char* inner) {
    return WithRegister(
        (std::string("<Constraints><Access>") + inner + "</Access></Constraints>").c_str());
}

QString AfterWrite(const char* inner) {
    return WithRegister(
        (std::string("<SpecialDependency><AfterWriteRules><ModificationDependency>") + inner +
         "</ModificationDependency></AfterWriteRules></SpecialDependency>")
            .c_str());
}

const QString kProtocol = QStringLiteral(
    "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>0</AllowsMultipleWrite>"
    "<AllowsMultipleRead>0</AllowsMultipleRead><DefaultWriteCommand>6</DefaultWriteCommand>"
    "<DefaultReadCommand>3</DefaultReadCommand></ModbusRTU></SupportedProtocols>");
} // namespace

// Every fault ends the whole load; the error names the file, the place and the offending text.
TEST(ReaderFailure, EveryFaultEndsTheLoadWithAnErrorThatLocatesIt) {
    // Each case has a name for SCOPED_TRACE, an edit applied to default parts, and fragments that
    // must all appear in the error.
    const struct {
        const char* name;
        std::function<void(DescriptionParts&)> change;
        QStringList expected;
    } cases[] = {
        {"version attribute missing",
         [](DescriptionParts& p) { p.version = QString(); },
         {QStringLiteral("line 2: Device"), QStringLiteral("\"version\" is missing")}},
        {"version not a number",
         [](DescriptionParts& p) { p.version = QStringLiteral("six"); },
         {QStringLiteral("\"six\" is not an integer")}},
        {"FirmwareVersion missing",
         [](DescriptionParts& p) {
             // Firmware version is dropped, and the error names its full path from Device.
             p.identification =
                 QStringLiteral("<Version>1</Version><DeviceIdentifier>1</DeviceIdentifier>");
         },
         {QStringLiteral("Device/Identification/FirmwareVersion: is missing")}},
        {"HardwareVersion present but empty",
         [](DescriptionParts& p) {
             p.identification =
                 QStringLiteral("<FirmwareVersion>1</FirmwareVersion><HardwareVersion/><Version>1</"
                                "Version><DeviceIdentifier>1</DeviceIdentifier>");
         },
         {QStringLiteral("Identification/HardwareVersion: is empty")}},
        {"Version not a number",
         [](DescriptionParts& p) {
             p.identification = QStringLiteral("<FirmwareVersion>1</FirmwareVersion><Version>12x</"
                                               "Version><DeviceIdentifier>1</DeviceIdentifier>");
         },
         {QStringLiteral("Identification/Version: \"12x\" is not an integer")}},
        {"DeviceIdentifier missing",
         [](DescriptionParts& p) {
             p.identification =
                 QStringLiteral("<FirmwareVersion>1</FirmwareVersion><Version>1</Version>");
         },
         {QStringLiteral("DeviceIdentifier: is missing")}},
        {"DefaultPassword empty",
         [](DescriptionParts& p) { p.protection = QStringLiteral("<DefaultPassword/>"); },
         {QStringLiteral("Protection/DefaultPassword: is empty")}},
        {"register without Address",
         [](DescriptionParts& p) {
             // The register keeps its identifier but has no Address.
             p.physical = QStringLiteral("<R><PhysicalInformation><UniqueIdentifier>A</"
                                         "UniqueIdentifier></PhysicalInformation></R>");
         },
         {QStringLiteral("PhysicalRegisters/R/PhysicalInformation/Address: is missing")}},
        {"register without PhysicalInformation",
         [](DescriptionParts& p) { p.physical = QStringLiteral("<R/>"); },
         {QStringLiteral("PhysicalRegisters/R/PhysicalInformation: is missing")}},
        {"Address not a number",
         [](DescriptionParts& p) {
             // The index is the entry's position in the list, shown only when the list has more
             // than one entry: a lone R is written plain, and the second of two is R[2].
             p.physical =
                 RegisterElement("A", 1) +
                 QStringLiteral(
                     "<R><PhysicalInformation><Address>0x</Address></PhysicalInformation></R>");
         },
         {QStringLiteral(
             "PhysicalRegisters/R[2]/PhysicalInformation/Address: \"0x\" is not an integer")}},
        {"comment entry in the register list",
         [](DescriptionParts& p) {
             // A comment counts as an entry of the register list. As the first of two entries it
             // is named #comment[1] and read as a register without PhysicalInformation.
             p.physical = QStringLiteral("<!-- registers -->") + RegisterElement("A", 1);
         },
         {QStringLiteral("PhysicalRegisters/#comment[1]/PhysicalInformation: is missing"),
          QStringLiteral("comments and text too")}},
        {"empty Expression",
         [](DescriptionParts& p) {
             // An Expression element with no text is refused as empty.
             p.physical = AccessElement("<Writable><Expression/></Writable>");
         },
         {QStringLiteral("Access/Writable/Expression: is empty")}},
        {"empty statement element",
         [](DescriptionParts& p) { p.physical = AccessElement("<Displayable/>"); },
         {QStringLiteral("Access/Displayable: is empty; a statement")}},
        {"Range with only LowerLimit",
         [](DescriptionParts& p) {
             // A Range with a LowerLimit must also have an UpperLimit.
             p.physical = WithRegister("<Constraints><Range><LowerLimit><Expression>1</"
                                       "Expression></LowerLimit></Range></Constraints>");
         },
         {QStringLiteral("Constraints/Range/UpperLimit: is missing")}},
        {"empty Conditional",
         [](DescriptionParts& p) {
             p.physical = AccessElement("<Writable><Conditional/></Writable>");
         },
         {QStringLiteral("Writable/Conditional: holds no If or Switch")}},
        {"If without Then",
         [](DescriptionParts& p) {
             p.physical = AccessElement(
                 "<Writable><Conditional><If><Condition><E>1</E></Condition><Else><Expression>0</"
                 "Expression></Else></If></Conditional></Writable>");
         },
         {QStringLiteral("Conditional/If/Then: is missing")}},
        {"If with an empty Condition",
         [](DescriptionParts& p) {
             // A Condition with no content is refused with its own wording rather than as a
             // missing element.
             p.physical = AccessElement(
                 "<Writable><Conditional><If><Condition/></If></Conditional></Writable>");
         },
         {QStringLiteral("If/Condition: holds no condition")}},
        {"Switch without Selector text",
         [](DescriptionParts& p) {
             // The Selector element is present but has no text.
             p.physical = AccessElement(
                 "<Writable><Conditional><Switch><Selector/></Switch></Conditional></Writable>");
         },
         {QStringLiteral("Switch/Selector: is empty")}},
        {"case with an empty Value",
         [](DescriptionParts& p) {
             p.physical = AccessElement(
                 "<Writable><Conditional><Switch><Selector>S</Selector><Cases><C><Value/></"
                 "C></Cases></Switch></Conditional></Writable>");
         },
         {QStringLiteral("Cases/C/Value: is empty")}},
        {"comment entry in Cases",
         [](DescriptionParts& p) {
             // The only entry of Cases is a comment, read as a case without a Statement; as the
             // only entry, its path has no index.
             p.physical =
                 AccessElement("<Writable><Conditional><Switch><Selector>S</Selector><Cases><!-- "
                               "c --></Cases></Switch></Conditional></Writable>");
         },
         {QStringLiteral("Cases/#comment/Statement: is missing")}},
        {"Switch without DefaultCase",
         [](DescriptionParts& p) {
             // A Selector with neither Cases nor DefaultCase is refused for the missing
             // DefaultCase.
             p.physical =
                 AccessElement("<Writable><Conditional><Switch><Selector>S</Selector></Switch></"
                               "Conditional></Writable>");
         },
         {QStringLiteral("Switch/DefaultCase: is missing")}},
        {"empty ClearCachedRegisterValues",
         [](DescriptionParts& p) { p.physical = AfterWrite("<ClearCachedRegisterValues/>"); },
         {QStringLiteral("ClearCachedRegisterValues: holds no RegistersList")}},
        {"AfterWriteRules without its rule",
         [](DescriptionParts& p) {
             // An empty AfterWriteRules reports the whole chain down to ClearCachedRegisterValues
             // as missing.
             p.physical = WithRegister("<SpecialDependency><AfterWriteRules/></SpecialDependency>");
         },
         {QStringLiteral(
             "AfterWriteRules/ModificationDependency/ClearCachedRegisterValues: is missing")}},
        {"empty entry of a RegistersList",
         [](DescriptionParts& p) {
             // The first entry B is accepted, and the empty second one is named I[2].
             p.physical = AfterWrite("<ClearCachedRegisterValues><RegistersList><I>B</I><I/></"
                                     "RegistersList></ClearCachedRegisterValues>");
         },
         {QStringLiteral("RegistersList/I[2]: is empty")}},
        {"AddressInterval without LastAddress",
         [](DescriptionParts& p) {
             // A FirstAddress alone is refused; the Address inside LastAddress is required too.
             p.physical = AfterWrite(
                 "<ClearCachedRegisterValues><AddressInterval><FirstAddress><Address>1</Address></"
                 "FirstAddress></AddressInterval></ClearCachedRegisterValues>");
         },
         {QStringLiteral("AddressInterval/LastAddress/Address: is missing")}},
        {"empty part of a composition",
         [](DescriptionParts& p) {
             // The second of two parts is empty, so the path ends in P[2].
             p.virtuals = QStringLiteral("<V><Composition><Concatenation><P>A</P><P></P></"
                                         "Concatenation></Composition></V>");
         },
         {QStringLiteral("VirtualRegisters/V/Composition/Concatenation/P[2]: is empty")}},
        {"baud rate not a number",
         [](DescriptionParts& p) {
             // kProtocol is appended because the protocols block is required. The text fast is
             // quoted as found inside BaudRate/B.
             p.communication = QStringLiteral("<SupportedConfiguration><Serial><BaudRate><B>fast</"
                                              "B></BaudRate></Serial></SupportedConfiguration>") +
                               kProtocol;
         },
         {QStringLiteral("BaudRate/B: \"fast\" is not an integer")}},
        {"boolean not a boolean",
         [](DescriptionParts& p) {
             // Only the AllowsMultipleRead value changes, and maybe is quoted as not a boolean.
             p.communication =
                 QString(kProtocol).replace(QStringLiteral("<AllowsMultipleRead>0<"),
                                            QStringLiteral("<AllowsMultipleRead>maybe<"));
         },
         {QStringLiteral("ModbusRTU/AllowsMultipleRead: \"maybe\" is not a boolean")}},
        {"SupportedProtocols missing",
         [](DescriptionParts& p) { p.communication.clear(); },
         {QStringLiteral("Device/Communication/SupportedProtocols/ModbusRTU: is missing")}},
        {"function code not a number",
         [](DescriptionParts& p) {
             // The comment is the second entry after C, so it is read as a function code, and its
             // text, spaces included, is quoted as not an integer.
             p.communication =
                 kProtocol + QStringLiteral("<SupportedCommands><ModbusRTU><C>3</C><!-- seventy "
                                            "--></ModbusRTU></SupportedCommands>");
         },
         {QStringLiteral(
             "SupportedCommands/ModbusRTU/#comment[2]: \" seventy \" is not an integer")}},
        {"Autentication missing",
         [](DescriptionParts& p) {
             // Personalization alone is refused; Autentication is required as well.
             p.configuration = QStringLiteral(
                 "<ProtectionRegisters><Personalization>A</Personalization></ProtectionRegisters>");
         },
         {QStringLiteral("ProtectionRegisters/Autentication: is missing")}},
        {"ConfigurationRegisters missing",
         [](DescriptionParts& p) { p.configuration.clear(); },
         {QStringLiteral(
             "Device/Registers/ConfigurationRegisters/ProtectionRegisters: is missing")}},
    };
    // Each case gets a fresh folder with a valid a-fine.dsx that sorts before b-faulty.dsx, so the
    // failure must come from the second file even though the first is fine.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        DescriptionFolder folder;
        folder.Write(QStringLiteral("a-fine.dsx"), DescriptionParts().Text());
        DescriptionParts parts;
        entry.change(parts);
        folder.Write(QStringLiteral("b-faulty.dsx"), parts.Text());
        const QString error = folder.LoadError();
        // The message must start with the folder path, a slash, the faulty file's name and ": line
        // ", so nothing may come before the location.
        EXPECT_TRUE(error.startsWith(folder.Path() + QStringLiteral("/b-faulty.dsx: line ")))
            << error.toStdString();
        // Every listed fragment must appear, each checked and reported on its own.
        for (const QString& expected : entry.expected)
            EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    }
}
