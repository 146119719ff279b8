/*
 * Tests how the controller identifies the device on the line from a catalogue of paired
 * descriptions. Each candidate costs one read operation of its identifier, hardware and firmware
 * registers. The first fitting candidate becomes the current device. The progress callback's
 * (text, position) pairs, the frames written and the port opens are recorded to show how far the
 * search went. The cases cover an empty catalogue, grouping of candidates, masked version bits,
 * description revisions, a silent line and a description naming a register it lacks.
 */
#include "ControllerFixture.h"
#include "foundation/TextId.h"

#include "interface/InterfaceStructure.h"

namespace {

using Outcome = Ccommunicationcontroller::IdentificationOutcome;
using Progress = std::vector<std::pair<StringsList::String, int>>;

// The argument order differs from DeviceIdentification's: identifier, version, hardware, firmware.
TestDeviceSpec Model(quint16 identifier, quint16 hardware, quint16 firmware, quint16 version = 1) {
    TestDeviceSpec spec;
    spec.identification = DeviceIdentification(identifier, version, hardware, firmware);
    return spec;
}

class DeviceSearchTest : public ControllerTest {
protected:
    // Puts the descriptions in the catalogue, each with an interface description of its own.
    void Catalogue(const std::vector<TestDeviceSpec>& specs) {
        std::vector<Device> devices;
        std::vector<InterfaceStructure> interfaces;
        for (const TestDeviceSpec& spec : specs) {
            devices.push_back(MakeTestDevice(spec));
            interfaces.emplace_back(std::vector<Category>(),
                                    InterfaceIdentification(1, spec.identification),
                                    std::vector<CategoryOrder>(), MonitoringScreen());
        }
        Cdescriptionscontroller::PairDescriptions(devices, interfaces);
    }

    // The device answers with these identification values in the registers 0, 1 and 2
    // (DEV_ID, FW_VER, HW_VER of the test models).
    void DeviceHolds(quint16 identifier, quint16 firmwareRegister, quint16 hardwareRegister) {
        device.SetRegister(0, identifier);
        device.SetRegister(1, firmwareRegister);
        device.SetRegister(2, hardwareRegister);
    }

    // Each progress step is appended to `progress`. Tests here end at position 100.
    Outcome Identify() {
        return Ccommunicationcontroller::IdentifyDevice(
            [this](StringsList::String text, int position) {
                progress.emplace_back(text, position);
            },
            100);
    }

    quint16 CurrentIdentifier() const {
        return Cconfigurationcontroller::GetCurrentDevice()
            .GetIdentification()
            .GetDeviceIdentifier();
    }

    Progress progress;
};

TEST_F(DeviceSearchTest, WithoutDescriptionsNothingIsSent) {
    EXPECT_EQ(Identify(), Outcome::NotRecognized);
    EXPECT_EQ(progress, Progress({{TextId::NoSupportedDevice, 100}}));
    // With nothing to look for, the port is not even opened.
    EXPECT_TRUE(line->events.isEmpty());
}

TEST_F(DeviceSearchTest, TheFirstFittingDescriptionBecomesCurrent) {
    // The HardwareVersion register holds what the description calls its firmware version and
    // the FirmwareVersion register its hardware version.
    Catalogue({Model(0x0100, 2, 0x0105), Model(0x0300, 2, 0x0105)});
    DeviceHolds(0x0300, 2, 0x0105);
    EXPECT_EQ(Identify(), Outcome::Found);
    EXPECT_EQ(CurrentIdentifier(), 0x0300);
    // Positions 0 and 1 are preparation, then one step per candidate (3 and 4), then 100 for the
    // result.
    EXPECT_EQ(progress, Progress({{TextId::PreparingDescriptions, 0},
                                  {TextId::PreparingDescriptions, 1},
                                  {TextId::LookingForDevice, 3},
                                  {TextId::LookingForDevice, 4},
                                  {TextId::DeviceRecognized, 100}}));
    // Each candidate is one read operation: identifier, hardware, firmware register.
    EXPECT_EQ(Sent(), QStringList({"5:3:0", "5:3:2", "5:3:1", "5:3:0", "5:3:2", "5:3:1"}));
    // One port open per candidate read operation.
    EXPECT_EQ(line->events.count("open"), 2);
    // The search keeps none of the values it read.
    EXPECT_EQ(Cregisterslogiccontroller::GetCachedValue("DEV_ID"),
              Cregisterslogiccontroller::NoValue);
}

TEST_F(DeviceSearchTest, CandidatesAreGroupedByTheNameOfTheirIdentifierRegister) {
    TestDeviceSpec first = Model(1, 0, 0);
    first.identifierRegister = "ID_B";
    first.registers = {{"ID_B", 200}, {"FW_VER", 1}, {"HW_VER", 2}};
    TestDeviceSpec second = Model(2, 0, 0);
    second.identifierRegister = "ID_A";
    second.registers = {{"ID_A", 100}, {"FW_VER", 1}, {"HW_VER", 2}};
    // The catalogue lists ID_B first, yet ID_A (address 100) is read first. Index 3 is the second
    // candidate's first read, since each candidate takes three.
    Catalogue({first, second});
    EXPECT_EQ(Identify(), Outcome::NotRecognized);
    EXPECT_EQ(Sent().first(), "5:3:100");
    EXPECT_EQ(Sent().at(3), "5:3:200");
}

TEST_F(DeviceSearchTest, AnIdentifierFrom0x8000OnIsRecognised) {
    // 0x8001 has the top bit set, so it would be negative as a signed 16-bit value.
    Catalogue({Model(0x8001, 4, 6)});
    DeviceHolds(0x8001, 4, 6);
    EXPECT_EQ(Identify(), Outcome::Found);
    EXPECT_EQ(CurrentIdentifier(), 0x8001);
}

TEST_F(DeviceSearchTest, VersionsCountOnlyInTheMaskedBits) {
    Catalogue({Model(7, 0x0E, 0x60)});
    // Bits 0, 4 and 7 differ from the description.
    DeviceHolds(7, 0x0E | 0x91, 0x60 | 0x11);
    EXPECT_EQ(Identify(), Outcome::Found);

    progress.clear();
    // 0x62 differs from 0x60 only in bit 1, which the mask keeps, so the version is refused and no
    // device becomes current.
    DeviceHolds(7, 0x0E, 0x62);
    EXPECT_EQ(Identify(), Outcome::VersionNotSupported);
    EXPECT_EQ(progress.back(), std::make_pair(TextId::VersionNotSupported, 100));
    EXPECT_EQ(CurrentIdentifier(), 0);
}

TEST_F(DeviceSearchTest, TheCatalogueChoosesTheNewestDescriptionRevision) {
    // Two revisions of the same model: revision 3 is chosen over 1.
    Catalogue({Model(9, 2, 4, 1), Model(9, 2, 4, 3)});
    DeviceHolds(9, 2, 4);
    EXPECT_EQ(Identify(), Outcome::Found);
    EXPECT_EQ(Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetVersion(), 3);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "1234");
}

TEST_F(DeviceSearchTest, ASilentLineEndsTheSearchAfterTheFirstCandidate) {
    Catalogue({Model(1, 0, 0), Model(2, 0, 0)});
    SimulatorFaults faults;
    faults.silent = true;
    device.SetFaults(faults);
    EXPECT_EQ(Identify(), Outcome::NoCommunication);
    EXPECT_EQ(progress, Progress({{TextId::PreparingDescriptions, 0},
                                  {TextId::PreparingDescriptions, 1},
                                  {TextId::LookingForDevice, 3},
                                  {TextId::NoCommunication, 100}}));
    // The first identifier read goes out three times and gets no answer, and the second candidate
    // is never tried.
    EXPECT_EQ(Sent(), QStringList({"5:3:0", "5:3:0", "5:3:0"}));
    EXPECT_EQ(CurrentIdentifier(), 0);
}

TEST_F(DeviceSearchTest, ADescriptionNamingARegisterItLacksIsPassedOver) {
    TestDeviceSpec broken = Model(5, 0, 0);
    // The hardware register name is absent from the register list of this description.
    broken.hardwareRegister = "MISSING";
    Catalogue({broken, Model(6, 0, 0)});
    DeviceHolds(5, 0, 0);
    // The device holds the broken description's identifier, yet nothing is recognised. The next
    // search still finds model 6.
    EXPECT_EQ(Identify(), Outcome::NotRecognized);
    DeviceHolds(6, 0, 0);
    EXPECT_EQ(Identify(), Outcome::Found);
    EXPECT_EQ(CurrentIdentifier(), 6);
}

} // namespace
