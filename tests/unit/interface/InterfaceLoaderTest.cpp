/*
 * Tests LoadInterfaceDescriptions reading .isx files from the "descriptors" folder of a temporary
 * application folder. Only regular files with that extension are read, in name order. Each file is
 * read by the parser matching its version, and files whose root is not an interface description
 * are skipped. A file that cannot be read raises a DescriptionError naming it. Place copies an
 * "interface/" fixture in under a chosen name, and Descriptors builds paths inside the folder.
 */
#include "TestPaths.h"
#include "description/DescriptionError.h"
#include "foundation/ApplicationFolder.h"
#include "interface/Cinterfacedescriptioncontroller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An application folder whose descriptors hold the given fixtures under the given names.
class InterfaceLoader : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir("descriptors"));
        ApplicationFolder::SetOverride(folder.path());
    }
    void TearDown() override { ApplicationFolder::SetOverride(QString()); }

    void Place(const QString& fixture, const QString& name) {
        ASSERT_TRUE(QFile::copy(TestPaths::Fixtures("interface/" + fixture), Descriptors(name)));
    }
    [[nodiscard]] QString Descriptors(const QString& name) const {
        return QDir(folder.path()).filePath("descriptors/" + name);
    }

    QTemporaryDir folder;
};
} // namespace

// Files are placed out of order on purpose: a.isx is copied last but must come first.
TEST_F(InterfaceLoader, ReadsInNameOrderChoosingTheReaderByVersion) {
    Place("monitoring-ignored-v1.isx", "b.isx");
    Place("unknown-version-7.isx", "c.isx");
    Place("complete-v2.isx", "a.isx");
    Place("root-strings.isx", "0-language.isx"); // not an interface description: skipped
    Place("complete-v2.isx", "d.xml");           // wrong extension: not listed
    // A directory named e.isx matches the extension but must not be read as a file.
    ASSERT_TRUE(QDir().mkdir(Descriptors("e.isx")));

    const std::vector<InterfaceStructure> interfaces =
        Cinterfacedescriptioncontroller::LoadInterfaceDescriptions();
    // Three results: a.isx, b.isx and c.isx. 0-language.isx sorts first but is skipped, and d.xml
    // is never listed.
    ASSERT_EQ(interfaces.size(), 3u);
    // interfaces[0] is a.isx, the complete version 2 file, whose revision is 4.
    EXPECT_EQ(interfaces[0].GetIdentification().GetVersion(), 4);
    // Version 1: the Monitoring element is not read.
    EXPECT_EQ(interfaces[1].GetMonitoring().GetRefreshInterval(), 2147483647);
    // Version 7 is read by the version 2 reader.
    EXPECT_EQ(interfaces[2].GetMonitoring().GetRefreshInterval(), 750);
    EXPECT_EQ(interfaces[2].GetMonitoring().GetRegisters().size(), 1u);
}

TEST_F(InterfaceLoader, NoFolderOrNoFileGivesAnEmptyList) {
    EXPECT_TRUE(Cinterfacedescriptioncontroller::LoadInterfaceDescriptions().empty());
    // Descriptors("") is the folder itself; with it removed, loading must still give an empty list
    // rather than raise.
    ASSERT_TRUE(QDir(Descriptors("")).removeRecursively());
    EXPECT_TRUE(Cinterfacedescriptioncontroller::LoadInterfaceDescriptions().empty());
}

TEST_F(InterfaceLoader, RaisesForAFileItCannotRead) {
    // Each bad file sits next to a good a.isx, so one unreadable file must fail the whole load.
    for (const char* bad : {"malformed.isx", "missing-version.isx", "version-not-integer.isx"}) {
        SCOPED_TRACE(bad);
        Place("complete-v2.isx", "a.isx");
        Place(bad, "z.isx");
        try {
            Cinterfacedescriptioncontroller::LoadInterfaceDescriptions();
            ADD_FAILURE() << "no error raised";
        } catch (const DescriptionError& error) {
            // The message names the file, so the user knows which one to mend.
            EXPECT_TRUE(error.Message().contains("z.isx")) << error.what();
        }
        // Both files are removed so each bad fixture is tried in an otherwise empty folder.
        ASSERT_TRUE(QFile::remove(Descriptors("a.isx")));
        ASSERT_TRUE(QFile::remove(Descriptors("z.isx")));
    }
}
