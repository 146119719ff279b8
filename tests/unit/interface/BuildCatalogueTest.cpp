/*
 * Tests building the device catalogue from the "descriptors" folder of a temporary application
 * folder. BuildCatalogue reads the device (.dsx) and interface (.isx) descriptions and pairs them,
 * and ListDevices, SelectDevice and SelectInterface answer from the result. SetUp creates the
 * folder and points the application folder at it. Place copies a fixture in under a chosen name.
 * TearDown clears the override and the catalogue.
 */
#include "TestPaths.h"
#include "description/DescriptionError.h"
#include "foundation/ApplicationFolder.h"
#include "interface/Cdescriptionscontroller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An application folder whose descriptors hold chosen fixtures.
class BuildCatalogue : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir("descriptors"));
        ApplicationFolder::SetOverride(folder.path());
    }
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        Cdescriptionscontroller::ResetForTests();
    }

    void Place(const QString& fixture, const QString& name) {
        ASSERT_TRUE(QFile::copy(TestPaths::Fixtures(fixture),
                                QDir(folder.path()).filePath("descriptors/" + name)));
    }

    // An empty catalogue answers SelectDevice with the empty Device, whose version reads as 0.
    static void ExpectEmptyCatalogue() {
        EXPECT_TRUE(Cdescriptionscontroller::ListDevices().empty());
        EXPECT_EQ(Cdescriptionscontroller::SelectDevice(5, 32, 0).GetIdentification().GetVersion(),
                  0);
    }

    QTemporaryDir folder;
};
} // namespace

TEST_F(BuildCatalogue, PairsTheFilesOfTheDescriptorsFolder) {
    Place("catalogue/minimal-v6.dsx", "mini.dsx");
    Place("catalogue/minimal.isx", "mini.isx");
    Cdescriptionscontroller::BuildCatalogue();

    ASSERT_EQ(Cdescriptionscontroller::ListDevices().size(), 1u);
    // Firmware 33 and hardware 16 are passed as read from the device, and the pair must still be
    // found.
    const Device device = Cdescriptionscontroller::SelectDevice(5, 33, 16);
    EXPECT_EQ(device.GetAbout().GetProductName(), "MINI");
    EXPECT_EQ(Cdescriptionscontroller::SelectInterface(device).GetMonitoring().GetRefreshInterval(),
              1000);
}

TEST_F(BuildCatalogue, AnEmptyFolderGivesAnEmptyCatalogueSilently) {
    Cdescriptionscontroller::BuildCatalogue();
    ExpectEmptyCatalogue();
}

TEST_F(BuildCatalogue, AnErrorOfEitherLoaderReachesTheCallerAndLeavesTheCatalogueEmpty) {
    Place("catalogue/minimal-v6.dsx", "mini.dsx");
    Place("catalogue/minimal.isx", "mini.isx");
    Cdescriptionscontroller::BuildCatalogue();
    ASSERT_EQ(Cdescriptionscontroller::ListDevices().size(), 1u);

    // An interface description that is not well-formed.
    Place("interface/malformed.isx", "z.isx");
    // The build that raises also discards the catalogue built before it; the earlier device does
    // not survive.
    EXPECT_THROW(Cdescriptionscontroller::BuildCatalogue(), DescriptionError);
    ExpectEmptyCatalogue();
    // The bad interface file is removed so that the next step fails only through the device
    // loader.
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath("descriptors/z.isx")));

    // A device description with a number that does not convert.
    Place("catalogue/bad-number-v6.dsx", "z.dsx");
    EXPECT_THROW(Cdescriptionscontroller::BuildCatalogue(), DescriptionError);
    ExpectEmptyCatalogue();
}
