/*
 * Tests how IniFile reads values from a file, takes writes and section erasures, and rewrites the
 * file on Save. Each test puts raw bytes into file.ini in a temporary folder, works through an
 * IniFile, and often reads the bytes back. That way both the parsed values and the exact layout on
 * disk are checked. Several tests save twice to show that a second save reproduces the first byte
 * for byte.
 */
#include "foundation/IniFile.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    [[nodiscard]] QString FilePath() const { return folder.filePath(QStringLiteral("file.ini")); }

    // Puts the given bytes into file.ini unchanged, so each test controls the encoding and line
    // ends exactly.
    void WriteFile(const QByteArray& text) const {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    [[nodiscard]] QByteArray ReadFile() const {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, SavingKeepsOtherContentAndOrderAndAppendsNewKeys) {
    WriteFile("; first comment\n"
              "[B]\n"
              "z=1\n"
              "a=2\n"
              "\n"
              "[A]\n"
              "; about k\n"
              "k = text with spaces\n");
    IniFile file(FilePath());
    // Key a already exists, so its value is replaced where it stands. Key new is added at the end
    // of B, and section C, which was absent before, is added at the end of the file.
    file.WriteInteger(QStringLiteral("B"), QStringLiteral("a"), -5);
    file.WriteInteger(QStringLiteral("B"), QStringLiteral("new"), 7);
    file.WriteText(QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("y"));
    ASSERT_TRUE(file.Save());
    // The library sets comments and sections apart with blank lines of its own.
    const std::string expected = "; first comment\n"
                                 "\n"
                                 "\n"
                                 "[B]\n"
                                 "z=1\n"
                                 "a=-5\n"
                                 "new=7\n"
                                 "\n"
                                 "\n"
                                 "[A]\n"
                                 "\n"
                                 "; about k\n"
                                 "k=text with spaces\n"
                                 "\n"
                                 "\n"
                                 "[C]\n"
                                 "x=y\n";
    // The blanks around = in k's line are not kept, so the key is written back as k=value.
    EXPECT_EQ(ReadFile().toStdString(), expected);
    // Saving again changes nothing: the layout does not grow from one run to the next.
    IniFile again(FilePath());
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadFile().toStdString(), expected);
}

TEST_F(IniFileTest, ReadsIntegersOnlyWhenTheWholeValueIsOne) {
    WriteFile("[S]\n"
              "plain=12\n"
              "blanks=   7   \n"
              "negative=-3\n"
              "plus=+4\n"
              "letters=abc\n"
              "trailing=12abc\n"
              "empty=\n"
              "hex=0x10\n"
              "decimal=1.5\n"
              "tooLarge=99999999999\n"
              "largest=2147483647\n"
              "smallest=-2147483648\n");
    // Each key is read with -99 as the default, so -99 in the table marks a value that is not
    // taken as an integer.
    const IniFile file(FilePath());
    const QString section = QStringLiteral("S");
    // Blanks around a number and a leading + are accepted. Hex, a decimal point, trailing letters,
    // an empty value and anything past the int range all give the default, while both int bounds
    // are read exactly. The smallest is written as -2147483647 - 1 because the literal 2147483648
    // does not fit an int.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 12},    {"blanks", 7},     {"negative", -3},        {"plus", 4},
        {"letters", -99}, {"trailing", -99}, {"empty", -99},          {"hex", -99},
        {"decimal", -99}, {"tooLarge", -99}, {"largest", 2147483647}, {"smallest", -2147483647 - 1},
        {"missing", -99}};
    for (const auto& c : cases)
        EXPECT_EQ(file.ReadInteger(section, QString::fromLatin1(c.key), -99), c.expected) << c.key;
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Nowhere"), QStringLiteral("plain"), 3), 3);
}

TEST_F(IniFileTest, NamesCompareWithoutLetterCaseAndTextsKeepTheirCharacters) {
    WriteFile("[Interface]\nLanguage=2\nName=Ünïcode ü\n");
    const IniFile file(FilePath());
    // Section and key names match regardless of letter case, and the UTF-8 text comes back with
    // its accented letters intact.
    EXPECT_EQ(file.ReadInteger(QStringLiteral("INTERFACE"), QStringLiteral("LANGUAGE"), 1), 2);
    EXPECT_EQ(file.ReadText(QStringLiteral("interface"), QStringLiteral("name")),
              QStringLiteral("Ünïcode ü"));
    EXPECT_EQ(file.ReadText(QStringLiteral("interface"), QStringLiteral("other"),
                            QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

TEST_F(IniFileTest, ErasedSectionIsWrittenAnewWithOnlyItsNewKeys) {
    WriteFile("[DEVICE]\nID=1\n[REGISTERS]\nOLD=1\nKEPT=2\n[OTHER]\nx=1\n");
    IniFile file(FilePath());
    EXPECT_EQ(file.SectionKeys(QStringLiteral("REGISTERS")),
              QStringList({QStringLiteral("OLD"), QStringLiteral("KEPT")}));
    file.EraseSection(QStringLiteral("REGISTERS"));
    EXPECT_FALSE(file.HasSection(QStringLiteral("REGISTERS")));
    EXPECT_TRUE(file.SectionKeys(QStringLiteral("REGISTERS")).isEmpty());
    // KEPT existed before the erase, yet it is written as a new key. It comes first only because
    // it was written first, and OLD does not come back.
    file.WriteInteger(QStringLiteral("REGISTERS"), QStringLiteral("KEPT"), 3);
    file.WriteInteger(QStringLiteral("REGISTERS"), QStringLiteral("B"), 4);
    file.WriteInteger(QStringLiteral("REGISTERS"), QStringLiteral("A"), 5);
    ASSERT_TRUE(file.Save());

    const IniFile again(FilePath());
    EXPECT_EQ(again.SectionKeys(QStringLiteral("REGISTERS")),
              QStringList({QStringLiteral("KEPT"), QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("OTHER"), QStringLiteral("x"), 0), 1);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("DEVICE"), QStringLiteral("ID"), 0), 1);
}

TEST_F(IniFileTest, TextWithLineBreaksCannotAddKeys) {
    {
        IniFile file(FilePath());
        // Each line break becomes one blank, \r\n included: a, evil=1 and [X] are joined as "a
        // evil=1 [X]", so the whole text stays one value of k.
        file.WriteText(QStringLiteral("S"), QStringLiteral("k"),
                       QStringLiteral("a\nevil=1\r\n[X]"));
        ASSERT_TRUE(file.Save());
    }
    const IniFile file(FilePath());
    EXPECT_EQ(file.SectionKeys(QStringLiteral("S")), QStringList({QStringLiteral("k")}));
    EXPECT_FALSE(file.HasSection(QStringLiteral("X")));
    EXPECT_EQ(file.ReadText(QStringLiteral("S"), QStringLiteral("k")),
              QStringLiteral("a evil=1 [X]"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndSaveCreatesIt) {
    IniFile file(FilePath());
    // A missing file counts as readable because it is simply empty, unlike a path that exists but
    // cannot be read.
    EXPECT_TRUE(file.WasReadable());
    EXPECT_FALSE(file.HasSection(QStringLiteral("S")));
    file.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    ASSERT_TRUE(file.Save());
    // With nothing in front of it, the new section is written without leading blank lines.
    EXPECT_EQ(ReadFile().toStdString(), "[S]\nk=1\n");
}

TEST_F(IniFileTest, SaveReportsFailureAndLeavesNoTemporaryFileBehind) {
    IniFile inMissingFolder(folder.filePath(QStringLiteral("no/such/folder/file.ini")));
    inMissingFolder.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    // Save fails when the file's folder does not exist.
    EXPECT_FALSE(inMissingFolder.Save());

    // A path that cannot be read is not replaced by a file that would lack its content.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("file.ini")));
    // A folder named file.ini stands where the file would be, so it cannot be read as a file.
    IniFile unreadable(FilePath());
    EXPECT_FALSE(unreadable.WasReadable());
    unreadable.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    EXPECT_FALSE(unreadable.Save());
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("file.ini")}));
}

// A header line without its closing bracket once made the next key part of the section's name,
// and every save wrote that name out with one more line.
TEST_F(IniFileTest, AnOpenSectionHeaderIsReadAsItsSectionAndSavingIsStable) {
    QFile::copy(TestPaths::Fixtures(QStringLiteral("settings/open-section-header.ini")),
                FilePath());
    // Giving the owner read and write makes the copy rewritable, whatever permissions the fixture
    // carries.
    QFile::setPermissions(FilePath(), QFile::ReadOwner | QFile::WriteOwner);
    QByteArray saved;
    // There are two rounds: the second save must produce the bytes of the first, and both rounds
    // must read the same values.
    for (int save = 0; save < 2; ++save) {
        IniFile file(FilePath());
        EXPECT_EQ(file.ReadInteger(QStringLiteral("INTERFACE"), QStringLiteral("LANGUAGE"), 0), 3);
        EXPECT_EQ(file.SectionKeys(QStringLiteral("INTERFACE")).first(),
                  QStringLiteral("LANGUAGE"));
        EXPECT_EQ(file.ReadInteger(QStringLiteral("COMMUNICATION"), QStringLiteral("ADDRESS"), 0),
                  7);
        file.WriteInteger(QStringLiteral("INTERFACE"), QStringLiteral("AUTOSAVE"), 0);
        ASSERT_TRUE(file.Save());
        if (save == 1) {
            EXPECT_EQ(ReadFile(), saved);
        }
        saved = ReadFile();
    }
    EXPECT_FALSE(saved.contains("LANGUAGE]"));
}

// A name that begins with U+FEFF (as a byte order mark pasted in front of a key) lost that
// character when listed, and the listed name then found no key.
TEST_F(IniFileTest, EveryListedKeyCanBeReadBackWithItsName) {
    WriteFile("[REGISTERS]\n"
              "\xEF\xBB\xBFMARKED=5\n"
              "PLAIN=\xEF\xBB\xBF"
              "6\n"
              "CUT=\xD9\n");
    const IniFile file(FilePath());
    const QStringList keys = file.SectionKeys(QStringLiteral("REGISTERS"));
    ASSERT_EQ(keys.size(), 3);
    // The key name keeps the leading U+FEFF as a character of its own, and that same name finds
    // the value.
    EXPECT_EQ(keys[0], QStringLiteral("\uFEFFMARKED"));
    EXPECT_EQ(file.ReadInteger(QStringLiteral("REGISTERS"), keys[0], -1), 5);
    // A U+FEFF at the start of a value stays part of the text.
    EXPECT_EQ(file.ReadText(QStringLiteral("REGISTERS"), keys[1]), QStringLiteral("\uFEFF6"));
    // A broken sequence at the end of a text is replaced, not dropped.
    EXPECT_EQ(file.ReadText(QStringLiteral("REGISTERS"), keys[2]), QStringLiteral("\uFFFD"));
}

TEST_F(IniFileTest, AByteOrderMarkStaysAndTheFirstKeyKeepsItsName) {
    WriteFile("\xEF\xBB\xBF\xEF\xBB\xBF"
              "FIRST=1\n");
    for (int save = 0; save < 2; ++save) {
        IniFile file(FilePath());
        // Of the two marks, only one ends up in the name of the first key. That key stands before
        // any section, so it is read with an empty section name.
        EXPECT_EQ(file.ReadInteger(QString(), QStringLiteral("\uFEFFFIRST"), 0), 1);
        ASSERT_TRUE(file.Save());
    }
    // Both saves keep both marks and the rest of the file byte for byte.
    EXPECT_EQ(ReadFile(), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                     "FIRST=1\n"));
}

} // namespace
