/*
 * Tests Cdevicedescriptioncontroller::LoadDeviceDescriptions on fixture folders and generated
 * folders. It covers file order and filtering, missing and default folders, malformed files,
 * version fallback, base-register pooling and repeated identifications. LoadFixture finds a folder
 * under the descriptors fixtures, ProductNames lists devices by product name, and TextOf renders a
 * statement as text. The pool tests compare pointers, because a register with a base must hold its
 * base's very objects.
 */
#include "DescriptionFolder.h"
#include "TestPaths.h"

#include "description/Enumeration.h"
#include "description/Expression.h"
#include "description/PhysicalRegister.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"
#include "description/VirtualRegister.h"
#include "foundation/ApplicationFolder.h"

#include <typeinfo>

namespace {
std::vector<Device> LoadFixture(const char* folder) {
    return Cdevicedescriptioncontroller::LoadDeviceDescriptions(
        TestPaths::Fixtures(QStringLiteral("descriptors/") + QString::fromUtf8(folder)));
}

QStringList ProductNames(const std::vector<Device>& devices) {
    QStringList names;
    for (const Device& device : devices)
        names << device.GetAbout().GetProductName();
    return names;
}

QString TextOf(const StatementPtr& statement) {
    return RenderStatement(statement);
}
} // namespace

TEST(Loader, ReadsDescriptionFilesInNameOrderAndSkipsOtherRoots) {
    // lowercase-root.dsx and interface-root.dsx are skipped silently, ignored.xml and the
    // folder named folder.dsx are never looked at.
    EXPECT_EQ(
        ProductNames(LoadFixture("order")),
        (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

// A folder that does not exist is no error to the loader, which returns an empty list, while the
// check command exits with status 2 for the same case.
TEST(Loader, MissingFolderGivesNoDevices) {
    QTemporaryDir parent;
    EXPECT_TRUE(Cdevicedescriptioncontroller::LoadDeviceDescriptions(
                    parent.filePath(QStringLiteral("none")))
                    .empty());
}

TEST(Loader, DefaultFolderIsDescriptorsBesideTheExecutable) {
    DescriptionFolder folder;
    // The descriptors subfolder is made first, because Write does not create folders.
    QDir(folder.Path()).mkdir(QStringLiteral("descriptors"));
    folder.Write(QStringLiteral("descriptors/x.dsx"), DescriptionParts().Text());
    // With no argument the loader looks beside the application folder, which the override
    // redirects. The override is cleared before the assertion, so later tests see the real folder.
    ApplicationFolder::SetOverride(folder.Path());
    const std::vector<Device> devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions();
    ApplicationFolder::SetOverride(QString());
    EXPECT_EQ(ProductNames(devices), QStringList{QStringLiteral("T-1")});
}

// One bad file ends the whole load with an exception instead of being skipped. FAIL() runs only if
// nothing is thrown.
TEST(Loader, MalformedFileEndsTheWholeLoadAndNamesFileAndLine) {
    try {
        LoadFixture("broken-second-file");
        FAIL() << "the load must fail";
    } catch (const DescriptionError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("b-malformed.dsx: line 5")))
            << error.what();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("not well-formed"))) << error.what();
    }
}

TEST(Loader, VersionsWithoutReaderOfTheirOwnAreReadAsVersionSix) {
    // Version values 2, 7 and 0x10 fall back to the version 6 reader. The identifier 77 from
    // DescriptionParts shows the file was read.
    for (const char* version : {"2", "6", "7", "0x10"}) {
        SCOPED_TRACE(version);
        DescriptionFolder folder;
        DescriptionParts parts;
        parts.version = QString::fromUtf8(version);
        EXPECT_EQ(folder.LoadOne(parts).GetIdentification().GetDeviceIdentifier(), 77);
    }
}

TEST(Loader, BaseRegisterSharesTheObjectsOfTheFirstPooledRegisterAcrossFiles) {
    // The pool fixture gives three devices; VBASE and BASE come from the first and the users from
    // the second.
    const std::vector<Device> devices = LoadFixture("pool");
    ASSERT_EQ(devices.size(), 3u);
    const RegisterPtr base = devices[0].FindRegister(QStringLiteral("BASE"));
    const RegisterPtr user = devices[1].FindRegister(QStringLiteral("USER"));

    // b-user.dsx has its own BASE before USER, but the pool's first BASE is a-base.dsx's.
    EXPECT_EQ(TextOf(user->GetConstraints().GetAccess().GetWritable()), QStringLiteral("FROM_A"));
    // These checks use pointer equality, not value equality: the user must hold the very
    // statement, range, formatting and rule objects of the base.
    const Access& baseAccess = base->GetConstraints().GetAccess();
    const Access& userAccess = user->GetConstraints().GetAccess();
    EXPECT_EQ(userAccess.GetWritable(), baseAccess.GetWritable());
    EXPECT_EQ(userAccess.GetDisplayable(), baseAccess.GetDisplayable());
    EXPECT_EQ(user->GetConstraints().GetRange().GetLowerLimit(),
              base->GetConstraints().GetRange().GetLowerLimit());
    const VisualFormatting& baseFormat = base->GetVisualFormatting();
    const VisualFormatting& userFormat = user->GetVisualFormatting();
    EXPECT_EQ(userFormat.GetComplexRepresentation(), baseFormat.GetComplexRepresentation());
    EXPECT_EQ(userFormat.GetValueTransformation().GetReverseFormulae(),
              baseFormat.GetValueTransformation().GetReverseFormulae());
    // Type conversion and suffix are compared by value.
    EXPECT_EQ(userFormat.GetTypeConversion().GetTargetType(), QStringLiteral("hexa"));
    EXPECT_EQ(userFormat.GetAffixAppend().GetSuffix(), QStringLiteral("s"));
    EXPECT_EQ(user->GetSpecialDependency().GetAfterWriteRule(),
              base->GetSpecialDependency().GetAfterWriteRule());
    EXPECT_EQ(user->GetSpecialDependency().GetBeforeWriteRule(),
              base->GetSpecialDependency().GetBeforeWriteRule());
    // The user keeps the name of its base register.
    EXPECT_EQ(user->GetSpecialDependency().GetBaseRegister(), QStringLiteral("BASE"));

    // A virtual register takes its base's composition object.
    const auto* vbase = dynamic_cast<const VirtualRegister*>(
        devices[0].FindRegister(QStringLiteral("VBASE")).get());
    const auto* vuser = dynamic_cast<const VirtualRegister*>(
        devices[1].FindRegister(QStringLiteral("VUSER")).get());
    ASSERT_TRUE(vbase && vuser);
    // The virtual user takes its virtual base's composition pointer, and that composition has 2
    // parts.
    EXPECT_EQ(vuser->GetComposition(), vbase->GetComposition());
    EXPECT_EQ(vuser->GetComposition()->GetParts().size(), 2u);
    // ... but a physical base has none to give.
    const auto* vphysical = dynamic_cast<const VirtualRegister*>(
        devices[1].FindRegister(QStringLiteral("VPHYSICAL")).get());
    ASSERT_TRUE(vphysical);
    // The result is an empty composition, not a null pointer, since GetParts() is called on it
    // directly.
    EXPECT_TRUE(vphysical->GetComposition()->GetParts().empty());
}

// FORWARD and NEXT_FILE name bases that are not yet in the pool when they are read, so they get
// only base-type statements and rules and no type conversion.
TEST(Loader, BaseRegisterReadLaterGivesABlankBase) {
    const std::vector<Device> devices = LoadFixture("pool");
    ASSERT_EQ(devices.size(), 3u);
    // LATER comes later in the same file, FROM_C only in a later file.
    for (const char* name : {"FORWARD", "NEXT_FILE"}) {
        SCOPED_TRACE(name);
        const RegisterPtr entry = devices[1].FindRegister(QString::fromUtf8(name));
        const Access& access = entry->GetConstraints().GetAccess();
        // The base Statement and AfterWriteRule types mark blank defaults rather than copied
        // objects.
        EXPECT_EQ(typeid(*access.GetWritable()), typeid(Statement));
        EXPECT_EQ(typeid(*access.GetDisplayable()), typeid(Statement));
        EXPECT_EQ(typeid(*entry->GetConstraints().GetRange().GetUpperLimit()), typeid(Statement));
        EXPECT_EQ(typeid(*entry->GetSpecialDependency().GetAfterWriteRule()),
                  typeid(AfterWriteRule));
        EXPECT_TRUE(entry->GetVisualFormatting().GetTypeConversion().GetTargetType().isEmpty());
    }
}

// The pool fixture's BASE must not carry over: USER here names BASE, yet its writable statement is
// the blank base type.
TEST(Loader, EachLoadStartsWithAnEmptyPool) {
    LoadFixture("pool");
    DescriptionFolder folder;
    DescriptionParts parts;
    parts.physical =
        RegisterElement("USER", 1,
                        QStringLiteral("<SpecialDependency><BaseRegister><UniqueIdentifier>BASE"
                                       "</UniqueIdentifier></BaseRegister></SpecialDependency>"));
    const RegisterPtr user = folder.LoadOne(parts).FindRegister(QStringLiteral("USER"));
    EXPECT_EQ(typeid(*user->GetConstraints().GetAccess().GetWritable()), typeid(Statement));
}

// Two identical files give two devices; identical identifications are neither merged nor dropped.
TEST(Loader, SameIdentificationInTwoFilesGivesTwoDevices) {
    DescriptionFolder folder;
    folder.Write(QStringLiteral("a.dsx"), DescriptionParts().Text());
    folder.Write(QStringLiteral("b.dsx"), DescriptionParts().Text());
    EXPECT_EQ(folder.Load().size(), 2u);
}
