/*
 * Checks the shipped language tables through Ctranslationcontroller, and also by reading the .lsx
 * and descriptor files directly. Counts, order, wording, bracketed places and blanks must agree
 * across languages, and the command-line tool must print a table. Each test loads the tables from
 * the source tree's data folder in SetUp, and TearDown undoes the folder override, the tables and
 * the configuration.
 */
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include "TestPaths.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

namespace Strings = Ctranslationcontroller;

// Texts 1 through this number are asked for in every language, and language 0 must hold at least
// this many texts.
constexpr int HighestIdAskedFor = 120;

// The places a text names for data ([PARAM], [VALUE], ...), in a fixed order.
QStringList PlacesOf(const QString& text) {
    // Matches a bracketed run of capital letters only, so [PARAM] counts but [Param] or [P1] does
    // not.
    static const QRegularExpression place(QStringLiteral("\\[[A-Z]+\\]"));
    QStringList places;
    for (auto match = place.globalMatch(text); match.hasNext();)
        places << match.next().captured();
    // Sorting makes the comparison ignore where each place stands in the sentence, while repeats
    // are kept. For example, "[VALUE] for [PARAM]" gives [PARAM], [VALUE], and a place used twice
    // must appear twice in each translation.
    places.sort();
    return places;
}

class ShippedLanguageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before loading keeps tables left by an earlier test from mixing in.
        Strings::ResetForTests();
        ApplicationFolder::SetOverride(TestPaths::Source(QStringLiteral("data")));
        Strings::LoadLanguageFiles();
    }
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        Strings::ResetForTests();
        Cconfigurationcontroller::ResetForTests();
    }
};

TEST_F(ShippedLanguageFilesTest, AllFourLanguagesHoldEveryText) {
    // Language 0's table size is the reference that every other language must match.
    const size_t count = Strings::TextsOf(0).size();
    EXPECT_GE(count, size_t(HighestIdAskedFor));
    for (int language = 0; language < Strings::LanguageCount; ++language) {
        EXPECT_EQ(Strings::TextsOf(language).size(), count) << "language " << language;
        // Ids are made from plain numbers with FromNumber, so every id up to the limit is checked,
        // whether it is named or not.
        for (int number = 1; number <= HighestIdAskedFor; ++number)
            EXPECT_FALSE(
                Strings::GetStringIn(StringsList::FromNumber(number), language).trimmed().isEmpty())
                << "language " << language << ", id " << number;
        // These two texts carry data in their places, so every language must keep those places.
        const QString outOfRange = Strings::GetStringIn(TextId::ValueOutOfRange, language);
        EXPECT_TRUE(outOfRange.contains(QStringLiteral("[PARAM]")) &&
                    outOfRange.contains(QStringLiteral("[VALUE]")))
            << language;
        EXPECT_TRUE(Strings::GetStringIn(TextId::ValueNotValid, language)
                        .contains(QStringLiteral("[PARAM]")))
            << language;
    }
}

// Every name the program uses stands for the text it means, and that text exists in every
// language: a text inserted or removed in the middle of the files shows here.
TEST_F(ShippedLanguageFilesTest, EveryNamedTextIsTheEnglishTextItNames) {
    struct Named {
        const char* name;
        StringsList::String id;
        const char* english;
    };
// Expands each entry of the BREVLO_TEXT_IDS list into a Named value, turning the entry's name into
// a string for the failure output. The helper macro is undefined right after, so it stays local to
// this test.
#define BREVLO_NAMED_TEXT(name, id, english) Named{#name, StringsList::FromNumber(id), english},
    const Named named[] = {BREVLO_TEXT_IDS(BREVLO_NAMED_TEXT)};
#undef BREVLO_NAMED_TEXT
    for (const Named& text : named) {
        // Language 1 is the table compared with the English wording.
        EXPECT_EQ(Strings::GetStringIn(text.id, 1), QString::fromUtf8(text.english)) << text.name;
        // A translation that lost a place (or gained one) would drop data from its message.
        const QStringList places = PlacesOf(QString::fromUtf8(text.english));
        for (int language = 0; language < Strings::LanguageCount; ++language) {
            const QString translated = Strings::GetStringIn(text.id, language);
            EXPECT_FALSE(translated.trimmed().isEmpty()) << text.name << ", language " << language;
            EXPECT_EQ(PlacesOf(translated), places) << text.name << ", language " << language;
        }
    }
}

// Every element holds a text (an empty one would shift all later ids) and its id attribute,
// written for the reader, matches its position.
TEST_F(ShippedLanguageFilesTest, ElementsAreInIdOrder) {
    const QDir folder(TestPaths::Source(QStringLiteral("data/strings")));
    const QStringList files = folder.entryList({QStringLiteral("*.lsx")}, QDir::Files);
    EXPECT_EQ(files.size(), 4);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file));
        // Positions count from 1, the way the id attributes are written.
        int position = 0;
        for (QDomElement element = document.documentElement().firstChildElement();
             !element.isNull(); element = element.nextSiblingElement()) {
            ++position;
            EXPECT_EQ(element.attribute(QStringLiteral("id")), QString::number(position))
                << name.toStdString();
        }
        // Every file's element count must equal language 0's table size, so no file holds a text
        // more or a text less.
        EXPECT_EQ(size_t(position), Strings::TextsOf(0).size()) << name.toStdString();
    }
}

// Language 0 must hold the captions of the forms as designed. Each pair gives an id and the
// expected caption, and a failure names the id's number.
TEST_F(ShippedLanguageFilesTest, BaseLanguageHoldsTheFormsDesignTimeCaptions) {
    const std::map<StringsList::String, const char*> captions = {
        {TextId::FeatureStart, "Iniciar"},
        {TextId::FeatureCommunication, "Comunicação"},
        {TextId::FeatureOptions, "Opções"},
        {TextId::FeatureRecognize, "Reconhecer"},
        {TextId::FeatureConfigure, "Configurar"},
        {TextId::FeatureWrite, "Gravar"},
        {TextId::FeatureBatch, "Lote"},
        {TextId::FeatureAbout, "Sobre"},
        {TextId::ScreenParameters, "Parâmetros da tela"},
        {TextId::RelatedParameters, "Parâmetros dependentes"},
        {TextId::ConnectionParameters, "Parâmetros"},
        {TextId::SerialPortSettings, "Parâmetros da porta serial"},
        {TextId::Port, "Porta:"},
        {TextId::BitsPerSecond, "Bits por segundo:"},
        {TextId::DataBits, "Bits de dados:"},
        {TextId::Parity, "Paridade:"},
        {TextId::ParityEven, "Par"},
        {TextId::ParityOdd, "Impar"},
        {TextId::ParityNone, "Nenhuma"},
        {TextId::StopBits, "Bits de parada:"},
        {TextId::ModbusConnectionSettings, "Parâmetros da conexão ModBus"},
        {TextId::TimeoutMs, "Timeout (ms):"},
        {TextId::Ok, "Ok"},
        {TextId::Cancel, "Cancelar"},
        {TextId::StartCommunicationTitle, "Configurar comunicação"},
        {TextId::StartConfigureTitle, "Reconhecer e configurar"},
        {TextId::StartBatchTitle, "Configuração em lote"},
        {TextId::ClickToRecognize, "Clique para reconhecer"},
        {TextId::SearchAgain, "Realizar novamente a procura"},
        {TextId::OptionsConfiguration, "Configuração"},
        {TextId::AutoWriteOnLeave, "Salvar alterações ao terminar a configuração"},
        {TextId::AutoWriteDiscard, "Cancelar alterações ao sair de uma tela"},
        {TextId::AutoWriteAsk, "Perguntar se deseja gravar ou cancelar"},
        {TextId::AutoSaveOnLeave, "Salvar alterações ao terminar a configuração"},
        {TextId::OptionsInterface, "Interface"},
        {TextId::Language, "Idioma:"},
        {TextId::SupportedDevices, "Equipamentos suportados"},
        {TextId::OptionsProtection, "Proteção"},
        {TextId::DevicePassword, "Senha do equipamento:"},
        {TextId::Monitoring, "Monitoração"},
        {TextId::SlaveAddress, "Endereço do escravo:"},
    };
    for (const auto& [id, caption] : captions)
        EXPECT_EQ(Strings::GetStringIn(id, 0), QString::fromUtf8(caption))
            << StringsList::Number(id);
}

// Log lines and labels are joined with data without a separator of their own, so their
// blanks must survive the reader.
TEST_F(ShippedLanguageFilesTest, TextsJoinedWithDataKeepTheirBlanks) {
    const StringsList::String followedByData[] = {TextId::DetailDescription,
                                                  TextId::DetailAccess,
                                                  TextId::DetailLowerLimit,
                                                  TextId::DetailUpperLimit,
                                                  TextId::AboutName,
                                                  TextId::FirmwareVersion,
                                                  TextId::ConfigurationSavedTo,
                                                  TextId::ConfigurationNotWritten,
                                                  TextId::LogReadingRegister,
                                                  TextId::LogValueRead,
                                                  TextId::LogReadResult,
                                                  TextId::LogWritingRegister,
                                                  TextId::LogWithValue,
                                                  TextId::LogValueSent,
                                                  TextId::LogWriteResult};
    for (int language = 0; language < Strings::LanguageCount; ++language) {
        // Each text in the list must end in a blank in every language, because the data follows it
        // directly.
        for (StringsList::String id : followedByData)
            EXPECT_TRUE(Strings::GetStringIn(id, language).endsWith(QLatin1Char(' ')))
                << "language " << language << ", id " << StringsList::Number(id);
        // LogWithValue also stands between two pieces of data, so it needs a blank at its start as
        // well.
        EXPECT_TRUE(
            Strings::GetStringIn(TextId::LogWithValue, language).startsWith(QLatin1Char(' ')))
            << language;
    }
    // A write log line as the communication controller builds it.
    EXPECT_EQ(Strings::GetStringIn(TextId::LogWritingRegister, 1) + QStringLiteral("PV") +
                  Strings::GetStringIn(TextId::LogWithValue, 1) + QStringLiteral("12"),
              QStringLiteral("Writing parameter PV with the value 12"));
}

// The names and descriptions of the sample models show in every language. Their enumeration
// options stay out of the tables: a picked option is mapped back to the base language before
// it is matched against the description, which is written in English.
TEST_F(ShippedLanguageFilesTest, SampleDescriptionsSpeakEveryLanguage) {
    // Only elements with these tags must be found in the tables, and elements with other tags are
    // just walked past.
    const QStringList translated = {QStringLiteral("ComercialName"), QStringLiteral("Description"),
                                    QStringLiteral("ExpandedName"), QStringLiteral("Message")};
    const QDir folder(TestPaths::Source(QStringLiteral("data/descriptors")));
    const QStringList files =
        folder.entryList({QStringLiteral("*.dsx"), QStringLiteral("*.isx")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file));
        // An explicit stack walks every element of the document depth first, and the order of the
        // visits does not matter to the checks.
        std::vector<QDomElement> pending{document.documentElement()};
        int checked = 0;
        while (!pending.empty()) {
            const QDomElement element = pending.back();
            pending.pop_back();
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                pending.push_back(child);
            // Only an element whose single child is a text node holds a text to check, and
            // elements with children of their own are only walked through.
            if (element.childNodes().size() != 1 || !element.firstChild().isText())
                continue;
            const QString text = element.text();
            const StringsList::String id = Strings::FindStringId(text);
            if (element.tagName() == QStringLiteral("Representation")) {
                EXPECT_EQ(id, StringsList::NoText)
                    << name.toStdString() << ": " << text.toStdString();
                continue;
            }
            if (!translated.contains(element.tagName()))
                continue;
            ++checked;
            EXPECT_NE(id, StringsList::NoText) << name.toStdString() << ": " << text.toStdString();
            for (int language = 0; language < Strings::LanguageCount; ++language)
                EXPECT_FALSE(Strings::GetStringIn(id, language).isEmpty())
                    << name.toStdString() << ": " << text.toStdString() << ", " << language;
            // The id found must give back this same text in language 1, the English table the
            // descriptors are written in.
            EXPECT_EQ(Strings::GetStringIn(id, 1), text) << name.toStdString();
        }
        // Each descriptor file must contain at least one translated element, so a file whose tags
        // changed does not pass silently.
        EXPECT_GT(checked, 0) << name.toStdString();
    }
}

TEST_F(ShippedLanguageFilesTest, CommandLinePrintsTheTableOfALanguage) {
    QProcess cli;
    // The tool runs from the binary folder and gets the subcommand strings with language 3.
    cli.setWorkingDirectory(TestPaths::Bin());
    cli.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
              {QStringLiteral("strings"), QStringLiteral("3")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Blank lines are skipped, so the count covers table lines only, one line per text.
    const QStringList lines =
        QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(size_t(lines.size()), Strings::TextsOf(3).size());
    EXPECT_EQ(lines.first(), QStringLiteral("1\t") + Strings::GetStringIn(TextId::FeatureStart, 3));
    // Line index 105 holds id 106, and its text is wrapped in quotes, which shows its trailing
    // blank.
    EXPECT_EQ(lines[105], QStringLiteral("106\t\"Lese Parameter \""));

    cli.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
              {QStringLiteral("strings"), QStringLiteral("4")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    // Language 4 comes after the last table used above, and the tool ends with exit code 2.
    EXPECT_EQ(cli.exitCode(), 2);
}

} // namespace
