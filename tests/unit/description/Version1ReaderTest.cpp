#include "TestPaths.h"

#include "description/AddressInterval.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "description/DecimalFormatting.h"
#include "description/DescriptionError.h"
#include "description/Enumeration.h"
#include "description/IfConditional.h"
#include "description/ModbusRTUParameters.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/SwitchConditional.h"
#include "description/VirtualRegister.h"

#include <QDir>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {
Device Read(const char* fixture) {
    return Cdevicedescriptioncontroller::ReadDescriptionFile(
        TestPaths::Fixtures(QStringLiteral("descriptors/v1/") + QString::fromUtf8(fixture)));
}

bool IsPlain(const StatementPtr& statement) {
    return statement && typeid(*statement) == typeid(Statement);
}

bool IsExpression(const StatementPtr& statement, const char* text) {
    const auto* expression = dynamic_cast<const Expression*>(statement.get());
    return expression && expression->GetText() == QString::fromUtf8(text);
}

QStringList Identifiers(const Device& device) {
    QStringList identifiers;
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters())
        identifiers << entry->GetUniqueIdentifier();
    return identifiers;
}

QString Conversion(const Device& device, const char* name) {
    const TypeConversion& conversion =
        device.FindRegister(QString::fromUtf8(name))->GetVisualFormatting().GetTypeConversion();
    return conversion.GetSourceType() + QLatin1Char('/') + conversion.GetTargetType();
}
} // namespace

TEST(Version1Reader, FixedPasswordAndProtectionRegistersAndNoBeforeWriteRules) {
    const Device device = Read("register-forms.dsx");
    EXPECT_EQ(device.GetDefaultPassword(), QStringLiteral("4739"));
    EXPECT_EQ(device.GetRegisters().GetProtection().GetAutentication(), QStringLiteral("BA_JBIR"));
    EXPECT_EQ(device.GetRegisters().GetProtection().GetPersonalization(),
              QStringLiteral("OT_VPQQ"));
    EXPECT_EQ(device.GetRegisters().GetIdentification().GetDeviceIdentifier(),
              QStringLiteral("FIRST_FORM"));
    EXPECT_EQ(device.GetRegisters().GetCommunication().GetAddress(), QStringLiteral("FIRST_FORM"));
    const DeviceIdentification& id = device.GetIdentification();
    EXPECT_EQ(id.GetFirmwareVersion(), 1);
    EXPECT_EQ(id.GetHardwareVersion(), 2);
    EXPECT_EQ(id.GetVersion(), 3);
    EXPECT_EQ(id.GetDeviceIdentifier(), 4);
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        EXPECT_EQ(typeid(*entry->GetSpecialDependency().GetBeforeWriteRule()),
                  typeid(BeforeWriteRule));
        EXPECT_TRUE(entry->GetSpecialDependency().GetBaseRegister().isEmpty());
    }
}

TEST(Version1Reader, RegisterFormsAndMixedOrder) {
    const Device device = Read("register-forms.dsx");
    // The virtual register keeps its place between the physical ones.
    EXPECT_EQ(Identifiers(device), QStringList({"FIRST_FORM", "TOTAL", "SECOND_FORM"}));
    // The first form is physical even with a VirtualTransformation.
    EXPECT_NE(dynamic_cast<const PhysicalRegister*>(device.FindRegister("FIRST_FORM").get()),
              nullptr);
    // The second form without VirtualTransformation is physical too, with its address.
    const auto* second =
        dynamic_cast<const PhysicalRegister*>(device.FindRegister("SECOND_FORM").get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPhysicalInformation().GetAddress(), 2);
    // With one it is virtual, its address dropped, its parts read like a composition.
    const auto* total = dynamic_cast<const VirtualRegister*>(device.FindRegister("TOTAL").get());
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->GetComposition()->GetParts().size(), 2u);
    EXPECT_EQ(total->GetComposition()->GetParts()[1].GetUniqueIdentifier(), "SECOND_FORM");
    EXPECT_EQ(total->GetComposition()->GetParts()[1].GetExpression().GetText(), "VALUE");
}

TEST(Version1Reader, InformationFormsDecideMnemonicAndDynamic) {
    const Device device = Read("information-forms.dsx");
    // InternalName form: the InternalName is the mnemonic, and there is no Dynamic at all.
    const RegisterPtr internal = device.FindRegister("INTERNAL");
    EXPECT_EQ(internal->GetInformation()->GetMnemonic(), "INTERNAL NAME");
    EXPECT_EQ(internal->GetConstraints().GetAccess().GetDynamic(), nullptr);
    // Mnemonic form: Dynamic comes from the Information element; without one the register is
    // not dynamic (an empty expression once failed every screen holding it).
    const RegisterPtr mnemonic = device.FindRegister("MNEMONIC");
    EXPECT_EQ(mnemonic->GetInformation()->GetMnemonic(), "MNEMO");
    EXPECT_TRUE(IsExpression(mnemonic->GetConstraints().GetAccess().GetDynamic(), "MODE = 1"));
    EXPECT_TRUE(IsExpression(
        device.FindRegister("NO_DYNAMIC")->GetConstraints().GetAccess().GetDynamic(), "false"));

    // An Information that fails (an address that is no number, a missing "version") gives
    // four empty texts and address 0; Dynamic without a readable form is a plain Statement.
    const RegisterList& registers = device.GetRegisters().GetRegisters();
    ASSERT_EQ(registers.size(), 5u);
    for (std::size_t i : {3u, 4u}) {
        SCOPED_TRACE(i);
        const auto* information =
            dynamic_cast<const PhysicalInformation*>(registers[i]->GetInformation());
        ASSERT_NE(information, nullptr);
        EXPECT_TRUE(information->GetUniqueIdentifier().isEmpty());
        EXPECT_TRUE(information->GetMnemonic().isEmpty());
        EXPECT_TRUE(information->GetExpandedName().isEmpty());
        EXPECT_TRUE(information->GetDescription().isEmpty());
        EXPECT_EQ(information->GetAddress(), 0);
    }
    EXPECT_TRUE(IsExpression(registers[3]->GetConstraints().GetAccess().GetDynamic(), "false"));
    EXPECT_TRUE(IsPlain(registers[4]->GetConstraints().GetAccess().GetDynamic()));
}

TEST(Version1Reader, FailingStatementsAreReplaced) {
    const Device device = Read("statement-fallbacks.dsx");
    const auto access = [&](const char* name) {
        return device.FindRegister(QString::fromUtf8(name))->GetConstraints().GetAccess();
    };
    // A missing Writable makes the register not writable (not "true" as in version 6).
    EXPECT_TRUE(IsPlain(access("NO_WRITABLE").GetWritable()));
    EXPECT_TRUE(IsExpression(access("NO_WRITABLE").GetDisplayable(), "TRUE"));
    // An Expression without text is an empty expression instead of a failed load.
    EXPECT_TRUE(IsExpression(access("EMPTY_EXPRESSION").GetWritable(), ""));
    // The statement's first child must carry "version".
    EXPECT_TRUE(IsPlain(access("EXPRESSION_WITHOUT_VERSION").GetWritable()));
    // A Condition without "version" spoils the whole Conditional ...
    EXPECT_EQ(typeid(*access("BROKEN_IF").GetDisplayable()), typeid(Conditional));
    // ... while a Then without it only spoils the Then.
    const auto* brokenThen =
        dynamic_cast<const IfConditional*>(access("BROKEN_THEN").GetDisplayable().get());
    ASSERT_NE(brokenThen, nullptr);
    EXPECT_TRUE(IsPlain(brokenThen->GetThen()));
    EXPECT_TRUE(IsExpression(brokenThen->GetElse(), "FALSE"));
    // A case must name its value: no numbering by position.
    EXPECT_EQ(typeid(*access("CASE_WITHOUT_VALUE").GetDisplayable()), typeid(Conditional));
    const auto* switchStatement =
        dynamic_cast<const SwitchConditional*>(access("SWITCH").GetDisplayable().get());
    ASSERT_NE(switchStatement, nullptr);
    EXPECT_EQ(switchStatement->GetSelector().GetText(), "MODE");
    ASSERT_EQ(switchStatement->GetCases().size(), 1u);
    EXPECT_EQ(switchStatement->GetCases()[0].GetValue(), "2");
    EXPECT_TRUE(IsPlain(switchStatement->GetDefaultCase()));

    // Limits: a LowerLimit without "version" and a missing UpperLimit are plain statements,
    // and so are both limits when there is no Range.
    for (const char* name : {"LIMITS", "NO_RANGE"}) {
        SCOPED_TRACE(name);
        const Range& range =
            device.FindRegister(QString::fromUtf8(name))->GetConstraints().GetRange();
        EXPECT_TRUE(IsPlain(range.GetLowerLimit()));
        EXPECT_TRUE(IsPlain(range.GetUpperLimit()));
    }
}

TEST(Version1Reader, FormattingFormsPlaceTheTypeConversion) {
    const Device device = Read("formatting-forms.dsx");
    // Form A ignores a TypeConversion outside a ComplexRepresentation of version 1.
    EXPECT_EQ(Conversion(device, "FORM_A_OUTER"), "/");
    // A TypeConversion of version 1 reads SourceType too.
    EXPECT_EQ(Conversion(device, "FORM_A_INNER"), "float/double");
    EXPECT_EQ(Conversion(device, "FORM_A_INNER_IGNORED"), "/");
    // Any other TypeConversion version reads TargetType only, with SourceType "int".
    EXPECT_EQ(Conversion(device, "FORM_B_OUTER"), "int/hexa");
    // In form B a ComplexRepresentation of version 1 takes over, even without a conversion.
    EXPECT_EQ(Conversion(device, "FORM_B_REPLACED"), "int/bin");
    EXPECT_EQ(Conversion(device, "FORM_B_EMPTIED"), "/");
    // Failing parts are replaced by empty ones.
    EXPECT_EQ(Conversion(device, "BAD_TYPE_CONVERSION"), "/");
    const AffixAppend& affixes =
        device.FindRegister("BAD_AFFIX")->GetVisualFormatting().GetAffixAppend();
    EXPECT_TRUE(affixes.GetPrefix().isEmpty());
    EXPECT_TRUE(affixes.GetSuffix().isEmpty());

    // Enumeration entries: an entry without Value gets an empty value, a failing entry an
    // empty association.
    const auto* enumeration = dynamic_cast<const Enumeration*>(
        device.FindRegister("ENUMERATION")->GetVisualFormatting().GetComplexRepresentation().get());
    ASSERT_NE(enumeration, nullptr);
    const std::vector<Association>& entries = enumeration->GetAssociations();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].GetValue(), "5");
    EXPECT_EQ(entries[0].GetRepresentation(), "five");
    EXPECT_EQ(entries[1].GetValue(), "");
    EXPECT_EQ(entries[1].GetRepresentation(), "unnumbered");
    EXPECT_EQ(entries[2].GetValue(), "");
    EXPECT_EQ(entries[2].GetRepresentation(), "");

    const VisualFormatting& transformation =
        device.FindRegister("TRANSFORMATION")->GetVisualFormatting();
    EXPECT_TRUE(IsExpression(transformation.GetValueTransformation().GetTransformationFormulae(),
                             "VALUE / 10"));
    EXPECT_TRUE(IsPlain(transformation.GetValueTransformation().GetReverseFormulae()));
    const auto* decimal =
        dynamic_cast<const DecimalFormatting*>(transformation.GetComplexRepresentation().get());
    ASSERT_NE(decimal, nullptr);
    EXPECT_TRUE(decimal->GetExponent().isEmpty());
}

TEST(Version1Reader, AfterWriteRulesAndTheirFallback) {
    const Device device = Read("after-write-rules.dsx");
    const auto rule = [&](const char* name) {
        return device.FindRegister(QString::fromUtf8(name))
            ->GetSpecialDependency()
            .GetAfterWriteRule();
    };
    const auto* list = dynamic_cast<const RegistersList*>(rule("LIST").get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetIdentifiers(), (std::vector<QString>{"A", "B"}));
    const auto* interval = dynamic_cast<const AddressInterval*>(rule("INTERVAL").get());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->GetFirstAddress(), 10);
    EXPECT_EQ(interval->GetLastAddress(), 20);
    EXPECT_EQ(typeid(*rule("LIST_WITHOUT_VERSION")), typeid(ClearCachedRegisterValues));
    EXPECT_EQ(typeid(*rule("INTERVAL_NOT_A_NUMBER")), typeid(ClearCachedRegisterValues));
    EXPECT_EQ(typeid(*rule("EMPTY_DEPENDENCY")), typeid(AfterWriteRule));
}

TEST(Version1Reader, FailingTopLevelPartsAreReplaced) {
    // Without HardwareVersion all four identification numbers are 0 (no fallback to the
    // firmware version as in version 6).
    const DeviceIdentification id = Read("identification-without-hardware.dsx").GetIdentification();
    EXPECT_EQ(id.GetDeviceIdentifier(), 0);
    EXPECT_EQ(id.GetVersion(), 0);
    EXPECT_EQ(id.GetHardwareVersion(), 0);
    EXPECT_EQ(id.GetFirmwareVersion(), 0);

    const About about = Read("about-without-version.dsx").GetAbout();
    EXPECT_TRUE(about.GetProductName().isEmpty());
    EXPECT_TRUE(about.GetComercialName().isEmpty());

    const Communication communication = Read("communication-fallbacks.dsx").GetCommunication();
    ASSERT_EQ(communication.GetSupportedProtocols().size(), 1u);
    const auto* modbus =
        dynamic_cast<const ModbusRTUParameters*>(communication.GetSupportedProtocols()[0].get());
    ASSERT_NE(modbus, nullptr);
    EXPECT_EQ(modbus->GetDefaultReadCommand(), 0);
    EXPECT_EQ(modbus->GetDefaultWriteCommand(), 0);
    EXPECT_FALSE(modbus->GetAllowsMultipleRead());
    EXPECT_FALSE(modbus->GetAllowsMultipleWrite());
    std::vector<std::int32_t> codes;
    for (const ModbusRTUCommand& command : communication.GetSupportedCommands())
        codes.push_back(command.GetCode());
    EXPECT_EQ(codes, (std::vector<std::int32_t>{3, 0, 16}));
}

TEST(Version1Reader, OtherFaultsEndTheLoad) {
    const QDir failing(TestPaths::Fixtures(QStringLiteral("descriptors/v1/failing")));
    const QStringList files = failing.entryList({QStringLiteral("*.dsx")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(Cdevicedescriptioncontroller::ReadDescriptionFile(failing.filePath(file)),
                     DescriptionError);
    }
}

TEST(Version1Reader, ReadsTheShippedSampleModel) {
    const Device device = Cdevicedescriptioncontroller::ReadDescriptionFile(
        TestPaths::Source(QStringLiteral("data/descriptors/FT-50.dsx")));
    EXPECT_EQ(device.GetAbout().GetProductName(), "FT-50");
    EXPECT_EQ(device.GetIdentification().GetDeviceIdentifier(), 0x0050);
    EXPECT_EQ(device.GetIdentification().GetFirmwareVersion(), 0x0110);
    EXPECT_EQ(device.GetIdentification().GetHardwareVersion(), 3);
    EXPECT_EQ(Identifiers(device).mid(6, 3), QStringList({"FLOW", "TOTALIZER", "TOTAL_LOW"}));
    EXPECT_EQ(Conversion(device, "FLOW"), "int/int");
    EXPECT_TRUE(IsExpression(device.FindRegister("FLOW")->GetConstraints().GetAccess().GetDynamic(),
                             "TRUE"));
    // The password registers exist under their fixed names.
    EXPECT_NE(device.FindRegister("BA_JBIR")->GetInformation(), nullptr);
    EXPECT_NE(device.FindRegister("OT_VPQQ")->GetInformation(), nullptr);
}
