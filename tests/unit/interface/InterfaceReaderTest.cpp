/*
 * Tests the version 1 and version 2 interface parsers directly on the root element of a loaded XML
 * fixture, bypassing the loader. ReadV1 and ReadV2 load the fixture and hand its root to the
 * matching parser. Identifiers collects register identifiers in order, duplicates kept.
 * ExpectIdentification checks all four device identification numbers. Together the tests cover
 * reading every part of the file, defaults for absent or unreadable parts, and truncation of
 * identification numbers.
 */
#include "TestPaths.h"
#include "description/XmlDocument.h"
#include "interface/Cinterfacedescriptionv1parser.h"
#include "interface/Cinterfacedescriptionv2parser.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
InterfaceStructure ReadV2(const QString& fixture) {
    const XmlDocument document = XmlDocument::Load(TestPaths::Fixtures("interface/" + fixture));
    return Cinterfacedescriptionv2parser::ReadInterfaceV2(document.Root());
}

InterfaceStructure ReadV1(const QString& fixture) {
    const XmlDocument document = XmlDocument::Load(TestPaths::Fixtures("interface/" + fixture));
    return Cinterfacedescriptionv1parser::ReadInterfaceV1(document.Root());
}

QStringList Identifiers(const RegisterIdentifications& registers) {
    QStringList identifiers;
    for (const RegisterIdentification& entry : registers)
        identifiers.append(entry.GetUniqueIdentifier());
    return identifiers;
}

// The expected values are given as identifier, version, hardware, firmware: hardware comes before
// firmware.
void ExpectIdentification(const DeviceIdentification& identification, int identifier, int version,
                          int hardware, int firmware) {
    EXPECT_EQ(identification.GetDeviceIdentifier(), identifier);
    EXPECT_EQ(identification.GetVersion(), version);
    EXPECT_EQ(identification.GetHardwareVersion(), hardware);
    EXPECT_EQ(identification.GetFirmwareVersion(), firmware);
}
} // namespace

TEST(InterfaceReader, ReadsEveryPartOfAVersion2File) {
    const InterfaceStructure structure = ReadV2("complete-v2.isx");

    EXPECT_EQ(structure.GetIdentification().GetVersion(), 4);
    // Hexadecimal in both spellings and a leading blank are numbers too.
    ExpectIdentification(structure.GetIdentification().GetDeviceIdentification(), 31, 3, 16, 33);

    // Category and screen elements may have any name; document order is kept.
    const std::vector<Category>& categories = structure.GetCategories();
    ASSERT_EQ(categories.size(), 2u);
    // Categories keep their document order, so CAT_MEASURE comes first here.
    const CategoryInformation& first = categories[0].GetInformation();
    EXPECT_EQ(first.GetUniqueIdentifier(), "CAT_MEASURE");
    EXPECT_EQ(first.GetExpandedName(), "Measurement");
    EXPECT_EQ(first.GetDescription(), "Process value and its limits");
    ASSERT_EQ(categories[0].GetScreens().size(), 2u);
    const InterfaceScreen& range = categories[0].GetScreens()[0];
    EXPECT_EQ(range.GetInformation().GetUniqueIdentifier(), "SCR_RANGE");
    EXPECT_EQ(range.GetInformation().GetExpandedName(), "Range");
    EXPECT_EQ(range.GetInformation().GetDescription(), "Measuring range");
    // Duplicates are kept.
    EXPECT_EQ(Identifiers(range.GetRegisters()), QStringList({"LRV", "URV", "LRV"}));
    // A screen without Registers and a missing Description are kept, empty.
    const InterfaceScreen& empty = categories[0].GetScreens()[1];
    EXPECT_EQ(empty.GetInformation().GetDescription(), QString());
    EXPECT_TRUE(empty.GetRegisters().empty());

    const CategoryInformation& second = categories[1].GetInformation();
    EXPECT_EQ(second.GetUniqueIdentifier(), "CAT_DEVICE");
    EXPECT_EQ(second.GetExpandedName(), "Device");
    // An element holding more than plain text reads as the empty text.
    EXPECT_EQ(second.GetDescription(), QString());
    ASSERT_EQ(categories[1].GetScreens().size(), 1u);
    EXPECT_EQ(Identifiers(categories[1].GetScreens()[0].GetRegisters()), QStringList({"DevId"}));

    // The category order is read separately from the categories and may differ: CAT_DEVICE leads
    // here, although CAT_MEASURE is first among the categories.
    ASSERT_EQ(structure.GetOrder().size(), 2u);
    EXPECT_EQ(structure.GetOrder()[0].GetEntry(), "CAT_DEVICE");
    EXPECT_EQ(structure.GetOrder()[1].GetEntry(), "CAT_MEASURE");

    EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 500);
    // The comment in the list is not a register.
    EXPECT_EQ(Identifiers(structure.GetMonitoring().GetRegisters()),
              QStringList({"PV", "Current"}));
}

TEST(InterfaceReader, Version2WithoutMonitoringHasTheDefaultMonitoring) {
    const InterfaceStructure structure = ReadV2("no-monitoring-v2.isx");
    // Without a Monitoring element the interval takes the default 2147483647 and no register is
    // monitored.
    EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 2147483647);
    EXPECT_TRUE(structure.GetMonitoring().GetRegisters().empty());
    EXPECT_TRUE(structure.GetCategories().empty());
    EXPECT_TRUE(structure.GetOrder().empty());
}

TEST(InterfaceReader, Version1IgnoresMonitoringButReadsTheRest) {
    const InterfaceStructure structure = ReadV1("monitoring-ignored-v1.isx");
    // The version 1 reader skips Monitoring even when the file has one, so only the defaults
    // appear.
    EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 2147483647);
    EXPECT_TRUE(structure.GetMonitoring().GetRegisters().empty());
    EXPECT_EQ(structure.GetIdentification().GetVersion(), 1);
    ExpectIdentification(structure.GetIdentification().GetDeviceIdentification(), 5, 3, 16, 33);
    ASSERT_EQ(structure.GetCategories().size(), 1u);
    EXPECT_EQ(Identifiers(structure.GetCategories()[0].GetScreens()[0].GetRegisters()),
              QStringList({"Address"}));
}

TEST(InterfaceReader, BadNumbersTakeTheirDefaultsWithoutRaising) {
    // A hardware version that is no number zeroes all four identification numbers.
    ExpectIdentification(
        ReadV2("bad-hardware-version.isx").GetIdentification().GetDeviceIdentification(), 0, 0, 0,
        0);

    // A missing number does the same; a revision and an interval that are no numbers give 0
    // and 2147483647; the monitored registers are still read.
    const InterfaceStructure structure = ReadV2("bad-numbers.isx");
    // An identification failure does not stop the rest of the file from being read: the monitored
    // register "PV" is still there.
    ExpectIdentification(structure.GetIdentification().GetDeviceIdentification(), 0, 0, 0, 0);
    EXPECT_EQ(structure.GetIdentification().GetVersion(), 0);
    EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 2147483647);
    EXPECT_EQ(Identifiers(structure.GetMonitoring().GetRegisters()), QStringList({"PV"}));
}

TEST(InterfaceReader, KeepsTheLow16BitsOfIdentificationNumbers) {
    const InterfaceStructure structure = ReadV2("identifier-above-16-bits.isx");
    // Identification numbers are cut to 16 bits, while the revision keeps its full signed value,
    // -3 here.
    ExpectIdentification(structure.GetIdentification().GetDeviceIdentification(), 1, 3, 16, 33);
    EXPECT_EQ(structure.GetIdentification().GetVersion(), -3);
}

TEST(InterfaceReader, AFileWithOnlyTheRootIsTheEmptyStructure) {
    // A root with no children gives the same empty structure from both readers, including the
    // default interval.
    for (const InterfaceStructure& structure : {ReadV1("only-root.isx"), ReadV2("only-root.isx")}) {
        EXPECT_TRUE(structure.GetCategories().empty());
        EXPECT_TRUE(structure.GetOrder().empty());
        EXPECT_EQ(structure.GetIdentification().GetVersion(), 0);
        ExpectIdentification(structure.GetIdentification().GetDeviceIdentification(), 0, 0, 0, 0);
        EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 2147483647);
    }
}
