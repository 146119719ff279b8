/*
 * Tests FileStorage's whole-file replacement and size-bounded reading, and the IniFile and
 * settings saves built on them, inside a temporary folder per test. The fixture names files in
 * that folder and lists all its entries, so any file left behind fails a check. Tests that move
 * the application folder or switch the language undo that at their end, because those settings
 * outlive a single test.
 */
#include "foundation/FileStorage.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class FileStorageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    [[nodiscard]] QString Path(const QString& name) const { return folder.filePath(name); }
    static void WriteFile(const QString& path, const QByteArray& content) {
        TestFiles::Write(path, content);
    }
    static QByteArray ReadFile(const QString& path) { return TestFiles::Read(path); }
    // Hidden and system entries count too, so a leftover temporary file whose name starts with a
    // dot still shows up.
    [[nodiscard]] QStringList Entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

// On a full disk the buffered write of the old way failed, the rename did not, and the file was
// left empty. Each writer here must fail, say so, and leave the old file as it was.
TEST_F(FileStorageTest, AWriteThatDoesNotFitKeepsTheOldFileWhole) {
    // This is 46 bytes, written before any limit applies. The ini and replace writers below try to
    // write values of 200 characters, which is past the 64-byte limit.
    const QByteArray old = "[USER]\nmine=1\n[COMMUNICATION]\nPORT=/dev/ttyS1\n";
    const QString path = Path("default.ini");
    const std::pair<const char*, std::function<bool()>> writers[] = {
        {"settings",
         [] {
             Cconfigurationcontroller::SetAutoSave(0);
             return Cconfigurationcontroller::SaveSettings();
         }},
        {"ini file",
         [&] {
             IniFile file(path);
             file.WriteText("USER", "long", QString(200, 'x'));
             const bool saved = file.Save();
             EXPECT_TRUE(file.ErrorText().contains("File too large"))
                 << file.ErrorText().toStdString();
             return saved;
         }},
        {"replace", [&] { return FileStorage::ReplaceFile(path, QByteArray(200, 'y')); }},
    };
    // With these two steps the settings writer runs on a fresh configuration in the temporary
    // folder, and both are undone after the loop.
    ApplicationFolder::SetOverride(folder.path());
    Cconfigurationcontroller::ResetForTests();
    for (const auto& [name, write] : writers) {
        WriteFile(path, old);
        {
            // The limit lasts only for this block, so the read-back below is not bound by it.
            const FileSizeLimit limit(64);
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(write()) << name;
        }
        // Equal bytes plus a single entry show that the write left the old file untouched and put
        // no temporary file beside it.
        EXPECT_EQ(ReadFile(path), old) << name;
        EXPECT_EQ(Entries(), QStringList({"default.ini"})) << name;
    }
    ApplicationFolder::SetOverride(QString());
    Cconfigurationcontroller::ResetForTests();
}

// The reasons stand under texts of the active language ("The settings could not be saved"),
// so they come from the language files too.
TEST_F(FileStorageTest, TheReasonsAreInTheActiveLanguage) {
    // Only the loading needs the source tree's data folder, so the override is cleared right after
    // it.
    ApplicationFolder::SetOverride(TestPaths::Source(QStringLiteral("data")));
    Ctranslationcontroller::LoadLanguageFiles();
    ApplicationFolder::SetOverride(QString());
    Cconfigurationcontroller::SetLanguage(3);
    QString error;
    EXPECT_FALSE(FileStorage::ReplaceFile(QStringLiteral("/dev/full"), "x", &error));
    EXPECT_EQ(error, QStringLiteral("ist keine gewöhnliche Datei"));
    // The folder none does not exist, and the reason is the translated prefix followed by a detail
    // that the test leaves open.
    EXPECT_FALSE(FileStorage::ReplaceFile(Path(QStringLiteral("none/file")), "x", &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("kann nicht geschrieben werden: ")))
        << error.toStdString();
    EXPECT_EQ(FileStorage::ReadRegularFile(QStringLiteral("/dev/zero")).error,
              QStringLiteral("ist keine gewöhnliche Datei"));
    Cconfigurationcontroller::SetLanguage(0);
    // A 100-byte file is read against a limit of 99, and the size reason carries the limit's
    // number inside the language 0 text.
    WriteFile(Path(QStringLiteral("big")), QByteArray(100, 'b'));
    EXPECT_EQ(FileStorage::ReadRegularFile(Path(QStringLiteral("big")), 99).error,
              QStringLiteral("tem mais de 99 bytes"));
    Ctranslationcontroller::ResetForTests();
    Cconfigurationcontroller::ResetForTests();
}

TEST_F(FileStorageTest, OnlyRegularFilesAreReadAndWrittenAndReadingHasALimit) {
    // A device is refused before anything is read from it or written to it.
    for (const char* device : {"/dev/full", "/dev/zero"}) {
        QString error;
        EXPECT_FALSE(FileStorage::ReplaceFile(device, "x", &error)) << device;
        EXPECT_EQ(error, "is not a regular file");
        const FileStorage::ReadResult read = FileStorage::ReadRegularFile(device);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, "is not a regular file");
        IniFile file(device);
        EXPECT_FALSE(file.WasReadable());
        EXPECT_FALSE(file.Save());
    }
    // A pipe nobody writes to does not make the reader wait.
    const QString pipe = Path("pipe");
    // Opening a named pipe for reading blocks until a writer appears, so getting any result at all
    // shows that the file type is checked before opening.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(FileStorage::ReadRegularFile(pipe).error, "is not a regular file");
    EXPECT_FALSE(FileStorage::ReplaceFile(pipe, "x"));

    WriteFile(Path("big"), QByteArray(100, 'b'));
    // The limit is inclusive: 100 bytes fail at 99 and pass at 100.
    EXPECT_EQ(FileStorage::ReadRegularFile(Path("big"), 99).error, "is larger than 99 bytes");
    EXPECT_EQ(FileStorage::ReadRegularFile(Path("big"), 100).data.size(), 100);
    const FileStorage::ReadResult missing = FileStorage::ReadRegularFile(Path("none"));
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.ok);
}

TEST_F(FileStorageTest, AReplacementKeepsTheLinkAndThePermissions) {
    WriteFile(Path("target.cfg"), "old");
    const QByteArray target = QFile::encodeName(Path("target.cfg"));
    ASSERT_EQ(chmod(target.constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(Path("target.cfg"), Path("link.cfg")));
    // The write goes through the link, so the link must stay a link and the new bytes must land in
    // its target.
    ASSERT_TRUE(FileStorage::ReplaceFile(Path("link.cfg"), "new"));
    EXPECT_TRUE(QFileInfo(Path("link.cfg")).isSymLink());
    EXPECT_EQ(ReadFile(Path("target.cfg")), "new");
    struct stat status {};
    ASSERT_EQ(stat(target.constData(), &status), 0);
    // Masking with 07777 drops the file-type bits of st_mode, leaving only the permission and
    // special bits to compare.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), QStringList({"link.cfg", "target.cfg"}));
}

} // namespace
