/*
 * Tests for the translation controller, which loads language files from the "strings" subfolder of
 * the application folder into one id-to-text table per language (0 to 3). Those tables serve id
 * lookup by text, translation into the active or base language, and GetString calls that follow
 * the configured language. SetUp and TearDown reset both the configuration and the strings state,
 * so no table or language setting carries over between tests. TearDown also clears the folder
 * override. A second group checks TextPlaces::Fill, the English fallback of GetStringOrEnglish,
 * and that ids and ints do not convert into each other.
 */
#include "foundation/ApplicationError.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

#include "TestPaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

namespace Strings = Ctranslationcontroller;

// Every test starts with empty tables and the default language, because both controllers keep
// static state that ResetForTests clears.
class TranslationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Cconfigurationcontroller::ResetForTests();
        Strings::ResetForTests();
    }
    void TearDown() override {
        // The override is cleared so that a later test not using a fixture reads the real
        // application folder again.
        ApplicationFolder::SetOverride(QString());
        Strings::ResetForTests();
        Cconfigurationcontroller::ResetForTests();
    }
    // Loads the language files of a fixture folder (its "strings" subfolder).
    static void LoadFixture(const QString& name) {
        // The loader takes its files from the application folder, so the override must be in place
        // before LoadLanguageFiles runs.
        ApplicationFolder::SetOverride(TestPaths::Fixtures(QStringLiteral("strings/") + name));
        Strings::LoadLanguageFiles();
    }
    // The size of one language's table; 0 for a language that no loaded file filled.
    static size_t TableSize(int language) { return Strings::TextsOf(language).size(); }
};

TEST_F(TranslationControllerTest, OnlyElementsHoldingOneTextNodeCount) {
    LoadFixture(QStringLiteral("counting"));
    // Entities come back decoded, as "a & b <c>" shows. "Ok" and "Ok " are distinct texts under
    // different ids.
    const std::map<StringsList::String, QString> expected = {
        {StringsList::FromNumber(1), QStringLiteral("A")},
        {StringsList::FromNumber(2), QStringLiteral("B")},
        {StringsList::FromNumber(3), QStringLiteral("  spaced  ")}, // blanks around a text are kept
        {StringsList::FromNumber(4), QStringLiteral("a & b <c>")},
        {StringsList::FromNumber(5), QStringLiteral("Ok")},
        {StringsList::FromNumber(6), QStringLiteral("Ok ")},
    };
    EXPECT_EQ(Strings::TextsOf(1), expected);
    // Only a language 1 file is loaded here, so the other three tables stay empty.
    for (int language : {0, 2, 3})
        EXPECT_EQ(TableSize(language), 0u);
}

TEST_F(TranslationControllerTest, LookUpAcrossTheFourTables) {
    LoadFixture(QStringLiteral("lookup"));
    // Language 3 holds only 5 texts, so an id above 5 found through another language has no text
    // there.
    EXPECT_EQ(TableSize(0), 12u);
    EXPECT_EQ(TableSize(1), 12u);
    EXPECT_EQ(TableSize(2), 12u);
    EXPECT_EQ(TableSize(3), 5u);

    // The same text twice in one language: the smaller id.
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("Repetido")), StringsList::FromNumber(5));
    // Id 7 in language 0 and id 12 in language 2: the later language wins.
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("Sensor de nível")),
              StringsList::FromNumber(12));
    Cconfigurationcontroller::SetLanguage(1);
    EXPECT_EQ(Strings::TranslateText(QStringLiteral("Sensor de nível")),
              QStringLiteral("Level transmitter"));
    // "Level transmitter" is id 12 in language 1, and id 12 in base language 0 is "Doze", not the
    // "Sensor de nível" stored under id 7.
    EXPECT_EQ(Strings::TranslateTextToBase(QStringLiteral("Level transmitter")),
              QStringLiteral("Doze"));
    EXPECT_EQ(Strings::TranslateTextToBase(QStringLiteral("Six")), QStringLiteral("Seis"));
    // Found, but the active table lacks the id: empty.
    Cconfigurationcontroller::SetLanguage(3);
    EXPECT_EQ(Strings::TranslateText(QStringLiteral("Six")), QString());
    EXPECT_EQ(Strings::TranslateText(QStringLiteral("Porta")), QStringLiteral("Schnittstelle"));

    // Comparison is exact; unknown texts pass unchanged.
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("OK")), StringsList::FromNumber(1));
    // Lookup is case-sensitive and whitespace-sensitive: "ok" and "Ok " both miss, although "OK"
    // and "Ok" are in the file.
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("ok")), StringsList::NoText);
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("Ok ")), StringsList::NoText);
    for (const QString& unknown : {QStringLiteral("Ok "), QStringLiteral("Unknown text")}) {
        EXPECT_EQ(Strings::TranslateText(unknown), unknown);
        EXPECT_EQ(Strings::TranslateTextToBase(unknown), unknown);
    }
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("Ignored")),
              StringsList::NoText); // language 5, other root
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("Inside a folder, never read")),
              StringsList::NoText);
}

// The language is read at each call rather than cached at load, so switching between calls changes
// the result.
TEST_F(TranslationControllerTest, GetStringFollowsTheLanguageSettingAtEveryCall) {
    LoadFixture(QStringLiteral("lookup"));
    Cconfigurationcontroller::SetLanguage(0);
    EXPECT_EQ(Strings::GetString(TextId::FeatureRecognize), QStringLiteral("Porta"));
    Cconfigurationcontroller::SetLanguage(2);
    EXPECT_EQ(Strings::GetString(TextId::FeatureRecognize), QStringLiteral("Puerto"));
    // An id past the last entry of the file gives the empty text, not an error.
    EXPECT_EQ(Strings::GetString(StringsList::FromNumber(13)), QString()); // beyond the file
    // GetStringIn ignores the active language (2 here) and reads the table it is given.
    EXPECT_EQ(Strings::GetStringIn(TextId::FeatureRecognize, 1), QStringLiteral("Port"));

    for (int language = 0; language < 4; ++language) {
        Cconfigurationcontroller::SetLanguage(language);
        // NoText and a negative id give the empty text in every valid language.
        EXPECT_EQ(Strings::GetString(StringsList::NoText), QString()) << language;
        EXPECT_EQ(Strings::GetString(StringsList::FromNumber(-1)), QString()) << language;
    }
    // A language outside 0 to 3 does not raise; every id reads as empty.
    for (int language : {4, -1, 100}) { // LANGUAGE edited by hand
        Cconfigurationcontroller::SetLanguage(language);
        for (int number = 1; number <= 12; ++number)
            EXPECT_EQ(Strings::GetString(StringsList::FromNumber(number)), QString())
                << language << " " << number;
    }
    // The explicit-language call treats language 4 the same way as GetString does.
    EXPECT_EQ(Strings::GetStringIn(TextId::FeatureStart, 4), QString());
}

// The two files for language 1 are not merged: the earlier file's texts, such as "second A", are
// gone after the later file loads.
TEST_F(TranslationControllerTest, LaterFileForTheSameLanguageReplacesTheWholeTable) {
    LoadFixture(QStringLiteral("replaced"));
    const std::map<StringsList::String, QString> expected = {
        {StringsList::FromNumber(1), QStringLiteral("first B")}};
    EXPECT_EQ(Strings::TextsOf(1), expected);
    EXPECT_EQ(Strings::FindStringId(QStringLiteral("second A")), StringsList::NoText);
}

TEST_F(TranslationControllerTest, MissingFolderLeavesEveryTextEmpty) {
    // The empty temporary folder has no "strings" subfolder, and loading must still succeed with
    // four empty tables.
    QTemporaryDir empty;
    ApplicationFolder::SetOverride(empty.path());
    EXPECT_NO_THROW(Strings::LoadLanguageFiles());
    for (int language = 0; language < 4; ++language) {
        EXPECT_EQ(TableSize(language), 0u);
        Cconfigurationcontroller::SetLanguage(language);
        EXPECT_EQ(Strings::GetString(TextId::FeatureStart), QString());
    }
    // With nothing loaded, TranslateText hands back its input unchanged.
    EXPECT_EQ(Strings::TranslateText(QStringLiteral("Ok")), QStringLiteral("Ok"));
}

TEST_F(TranslationControllerTest, FaultyFilesRaiseAndKeepOnlyWhatWasBuiltBefore) {
    const struct {
        const char* folder;
        const char* messagePart;
        // portugueseTexts is the language 0 table size expected after the failure, which shows how
        // far loading got before the error.
        size_t portugueseTexts; // a.lsx, language 0, is read before the faulty b.lsx
    } cases[] = {
        {"malformed", "b.lsx\": line 5, column 10: not well-formed XML",
         0}, // every file is parsed before any table fills
        {"language-not-integer", "\"English\" is not an integer", 1},
        {"language-missing", "\"\" is not an integer", 1},
    };
    for (const auto& c : cases) {
        // Reset between cases, because a failed load may leave a partly built table behind.
        Strings::ResetForTests();
        try {
            // Reaching ADD_FAILURE means LoadFixture returned normally, which this test counts as
            // a failure.
            LoadFixture(QString::fromLatin1(c.folder));
            ADD_FAILURE() << c.folder << ": no error raised";
        } catch (const ApplicationError& error) {
            // Only a part of the message is compared, so the file, position or offending value
            // must appear somewhere in it.
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.messagePart)))
                << c.folder << ": " << error.what();
        }
        // Malformed XML leaves 0 texts because parsing fails before any table fills. A bad
        // language attribute leaves a.lsx's one text because its table was already built.
        EXPECT_EQ(TableSize(0), c.portugueseTexts) << c.folder;
        for (int language : {1, 2, 3}) // c.lsx (language 2) comes after the faulty file
            EXPECT_EQ(TableSize(language), 0u) << c.folder;
    }
}

} // namespace

namespace {

// Fill replaces each place once and does not scan the inserted data again. "[PARAM]" becomes
// "COM[VALUE]", and that "[VALUE]" stays literal even though "[VALUE]" is also a place. Unknown
// places are left as written, and an empty text gives an empty result.
TEST(TextPlaces, EachPlaceIsFilledOnceAndDataIsNotReadAgain) {
    const TextPlaces::Places places = {{"[PARAM]", "COM[VALUE]"}, {"[VALUE]", "7"}};
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Port [PARAM] at [VALUE] bit/s.", "Port COM[VALUE] at 7 bit/s."},
        {"[VALUE] before [PARAM]", "7 before COM[VALUE]"},
        {"[PARAM][PARAM]", "COM[VALUE]COM[VALUE]"},
        {"No places, [OTHER] kept.", "No places, [OTHER] kept."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPlaces::Fill(c.text, places), c.filled) << c.text;
}

// GetStringOrEnglish returns the loaded text when one exists, falls back to TextId::English when
// the table lacks it, and still gives the empty text for NoText.
TEST_F(TranslationControllerTest, AMessageThatMustNotBeEmptyFallsBackToEnglish) {
    // No language file holds the text (none is loaded): the English text stands in.
    EXPECT_TRUE(Strings::GetString(TextId::SavedValueNotAnInteger).isEmpty());
    EXPECT_EQ(Strings::GetStringOrEnglish(TextId::SavedValueNotAnInteger),
              QString::fromUtf8(TextId::English(TextId::SavedValueNotAnInteger)));
    EXPECT_TRUE(Strings::GetStringOrEnglish(StringsList::NoText).isEmpty());
    // A loaded text wins.
    ApplicationFolder::SetOverride(TestPaths::Source(QStringLiteral("data")));
    // Shipped data is loaded here, so language 3 must hold its own text and win over the English
    // fallback.
    Strings::LoadLanguageFiles();
    Cconfigurationcontroller::SetLanguage(3);
    EXPECT_TRUE(Strings::GetStringOrEnglish(TextId::SavedValueNotAnInteger)
                    .contains(QStringLiteral("keine ganze Zahl")));
}

} // namespace

// A number does not pass for a text: GetString(writable ? 20 : 18) no longer compiles, and
// a text's name cannot be added to.
static_assert(!std::is_convertible_v<int, StringsList::String>);
// The reverse conversion is blocked as well, so a String cannot be passed where an int is taken or
// used in arithmetic.
static_assert(!std::is_convertible_v<StringsList::String, int>);
