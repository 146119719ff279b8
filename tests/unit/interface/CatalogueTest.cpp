#include "interface/Cdescriptionscontroller.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A description as the catalogue sees it: a name (kept as the product name) and the four
// identification numbers.
struct Description {
    QString name;
    int identifier;
    int version;
    int firmware;
    int hardware;
};

// An interface description: a name (kept as the category order entry), its revision and the
// device description it is written for.
struct Interface {
    QString name;
    qint32 revision;
    int identifier;
    int version;
    int firmware;
    int hardware;
};

DeviceIdentification Identification(int identifier, int version, int firmware, int hardware) {
    return DeviceIdentification(static_cast<quint16>(identifier), static_cast<quint16>(version),
                                static_cast<quint16>(hardware), static_cast<quint16>(firmware));
}

Device MakeDevice(const Description& d) {
    return Device(Identification(d.identifier, d.version, d.firmware, d.hardware),
                  About(d.name, QString(), QString()), QString(), DeviceRegisters(),
                  Communication());
}

InterfaceStructure MakeInterface(const Interface& i) {
    return InterfaceStructure(
        {},
        InterfaceIdentification(i.revision,
                                Identification(i.identifier, i.version, i.firmware, i.hardware)),
        {CategoryOrder(i.name)}, MonitoringScreen());
}

void Pair(const std::vector<Description>& descriptions, const std::vector<Interface>& interfaces) {
    std::vector<Device> devices;
    devices.reserve(descriptions.size());

    for (const Description& d : descriptions)
        devices.push_back(MakeDevice(d));
    std::vector<InterfaceStructure> structures;
    structures.reserve(interfaces.size());

    for (const Interface& i : interfaces)
        structures.push_back(MakeInterface(i));
    Cdescriptionscontroller::PairDescriptions(devices, structures);
}

QString NameOf(const InterfaceStructure& structure) {
    return structure.GetOrder().empty() ? QString() : structure.GetOrder().front().GetEntry();
}

const Description A{"A", 5, 3, 33, 16};
const Description B{"B", 5, 7, 49, 17};
const Interface ForA{"iA", 1, 5, 3, 33, 16};
const Interface ForB{"iB", 1, 5, 7, 49, 17};

struct SelectDeviceCase {
    std::string title;
    std::vector<Description> descriptions;
    std::vector<Interface> interfaces;
    qint64 identifier, firmware, hardware;
    QString expected; // empty: the empty Device
};

void PrintTo(const SelectDeviceCase& c, std::ostream* out) {
    *out << c.title;
}

class SelectDevice : public testing::TestWithParam<SelectDeviceCase> {
protected:
    void TearDown() override { Cdescriptionscontroller::ResetForTests(); }
};
} // namespace

TEST_P(SelectDevice, ChoosesTheHighestVersionAgreeingUnderTheMask) {
    const SelectDeviceCase& c = GetParam();
    Pair(c.descriptions, c.interfaces);
    const Device device =
        Cdescriptionscontroller::SelectDevice(c.identifier, c.firmware, c.hardware);
    EXPECT_EQ(device.GetAbout().GetProductName(), c.expected);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(device.GetIdentification().GetDeviceIdentifier(), 0);
        EXPECT_EQ(device.GetIdentification().GetVersion(), 0);
        EXPECT_TRUE(device.GetRegisters().GetRegisters().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SelectDevice,
    testing::Values(
        // 33 & 110 = 49 & 110 = 32 and 16 & 110 = 17 & 110 = 0: both fit, version 7 wins.
        SelectDeviceCase{"BothFitHigherVersionWins", {A, B}, {ForA, ForB}, 5, 32, 0, "B"},
        SelectDeviceCase{"OrderOfFilesDoesNotMatter", {B, A}, {ForB, ForA}, 5, 32, 0, "B"},
        // Unmasked values are masked too; masking twice changes nothing.
        SelectDeviceCase{"UnmaskedArguments", {A, B}, {ForA, ForB}, 5, 33, 16, "B"},
        // B with firmware 37: 37 & 110 = 36, so only A fits.
        SelectDeviceCase{
            "OnlyAFits", {A, {"B", 5, 7, 37, 17}}, {ForA, {"iB", 1, 5, 7, 37, 17}}, 5, 32, 0, "A"},
        SelectDeviceCase{"HardwareDisagrees", {A, B}, {ForA, ForB}, 5, 32, 2, ""},
        SelectDeviceCase{"UnknownIdentifier", {A, B}, {ForA, ForB}, 6, 32, 0, ""},
        // An identifier is compared as read: 65541 is not 5.
        SelectDeviceCase{"IdentifierBeyond16Bits", {A, B}, {ForA, ForB}, 65541, 32, 0, ""},
        // Equal versions: the later one in index order wins.
        SelectDeviceCase{
            "EqualVersionsLastWins", {A, {"A2", 5, 3, 33, 16}}, {ForA}, 5, 32, 0, "A2"},
        // A description without an interface description is not in the catalogue at all.
        SelectDeviceCase{"UnpairedDescriptionIsInvisible", {A, B}, {ForA}, 5, 32, 0, "A"},
        // Pairing compares all four numbers exactly: an interface description differing in the
        // hardware version only leaves the description out, although the mask would agree.
        SelectDeviceCase{
            "HardwareDiffersFromInterface", {A}, {{"iA", 1, 5, 3, 33, 17}}, 5, 32, 0, ""},
        SelectDeviceCase{"EmptyCatalogue", {}, {}, 0, 0, 0, ""}),
    [](const testing::TestParamInfo<SelectDeviceCase>& info) { return info.param.title; });

namespace {
struct SelectInterfaceCase {
    std::string title;
    std::vector<Description> descriptions;
    std::vector<Interface> interfaces;
    Description device;
    QString expected; // empty: the empty structure
};

void PrintTo(const SelectInterfaceCase& c, std::ostream* out) {
    *out << c.title;
}

class SelectInterface : public testing::TestWithParam<SelectInterfaceCase> {
protected:
    void TearDown() override { Cdescriptionscontroller::ResetForTests(); }
};
} // namespace

TEST_P(SelectInterface, ChoosesTheHighestRevisionForExactlyThisDescription) {
    const SelectInterfaceCase& c = GetParam();
    Pair(c.descriptions, c.interfaces);
    const InterfaceStructure structure =
        Cdescriptionscontroller::SelectInterface(MakeDevice(c.device));
    EXPECT_EQ(NameOf(structure), c.expected);
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(structure.GetCategories().empty());
        EXPECT_EQ(structure.GetIdentification().GetVersion(), 0);
        EXPECT_EQ(structure.GetIdentification().GetDeviceIdentification().GetDeviceIdentifier(), 0);
        EXPECT_EQ(structure.GetMonitoring().GetRefreshInterval(), 2147483647);
        EXPECT_TRUE(structure.GetMonitoring().GetRegisters().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SelectInterface,
    testing::Values(
        SelectInterfaceCase{
            "HigherRevisionWins", {A}, {{"i2", 2, 5, 3, 33, 16}, {"i1", 1, 5, 3, 33, 16}}, A, "i2"},
        SelectInterfaceCase{"EqualRevisionsLaterFileWins",
                            {A},
                            {{"first", 2, 5, 3, 33, 16}, {"second", 2, 5, 3, 33, 16}},
                            A,
                            "second"},
        // Same identifier, other description: its interface description is not a candidate.
        SelectInterfaceCase{"OtherDescriptionOfTheModel", {A, B}, {ForA, ForB}, B, "iB"},
        // No mask here: a device whose firmware agrees only under the mask gets nothing.
        SelectInterfaceCase{"NoMaskForInterfaces", {A}, {ForA}, {"A", 5, 3, 32, 16}, ""},
        SelectInterfaceCase{"UnknownDevice", {A}, {ForA}, {"X", 9, 3, 33, 16}, ""},
        // A paired interface description with a negative revision is still the one to use:
        // otherwise an identified device would have no screens, silently.
        SelectInterfaceCase{
            "NegativeRevisionStillSelected", {A}, {{"negative", -3, 5, 3, 33, 16}}, A, "negative"},
        SelectInterfaceCase{"NegativeLosesToHigher",
                            {A},
                            {{"positive", 0, 5, 3, 33, 16}, {"negative", -3, 5, 3, 33, 16}},
                            A,
                            "positive"}),
    [](const testing::TestParamInfo<SelectInterfaceCase>& info) { return info.param.title; });

TEST(Catalogue, ListsEachDescriptionOncePerPairingInIdentifierOrder) {
    const Description C{"C", 2, 1, 0, 0};
    Pair({A, C, B}, {ForA,
                     {"iA-bis", 2, 5, 3, 33, 16},
                     {"iC", 0, 2, 1, 0, 0},
                     ForB,
                     {"orphan", 1, 77, 1, 1, 1}});
    QStringList names;
    for (const Device& device : Cdescriptionscontroller::ListDevices())
        names.append(device.GetAbout().GetProductName());
    // Identifier 2 before 5; A paired twice is listed twice; equal identifiers keep their order.
    EXPECT_EQ(names, QStringList({"C", "A", "A", "B"}));
    Cdescriptionscontroller::ResetForTests();
    EXPECT_TRUE(Cdescriptionscontroller::ListDevices().empty());
}
