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

constexpr int HighestIdAskedFor = 120;

// The places a text names for data ([PARAM], [VALUE], ...), in a fixed order.
QStringList PlacesOf(const QString& text) {
    static const QRegularExpression place(QStringLiteral("\\[[A-Z]+\\]"));
    QStringList places;
    for (auto match = place.globalMatch(text); match.hasNext();)
        places << match.next().captured();
    places.sort();
    return places;
}

class ShippedLanguageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    const size_t count = Strings::TextsOf(0).size();
    EXPECT_GE(count, size_t(HighestIdAskedFor));
    for (int language = 0; language < Strings::LanguageCount; ++language) {
        EXPECT_EQ(Strings::TextsOf(language).size(), count) << "language " << language;
        for (StringsList::String id = 1; id <= HighestIdAskedFor; ++id)
            EXPECT_FALSE(Strings::GetStringIn(id, language).trimmed().isEmpty())
                << "language " << language << ", id " << id;
        const QString outOfRange = Strings::GetStringIn(70, language);
        EXPECT_TRUE(outOfRange.contains(QStringLiteral("[PARAM]")) &&
                    outOfRange.contains(QStringLiteral("[VALUE]")))
            << language;
        EXPECT_TRUE(Strings::GetStringIn(71, language).contains(QStringLiteral("[PARAM]")))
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
#define BREVLO_NAMED_TEXT(name, id, english) Named{#name, id, english},
    const Named named[] = {BREVLO_TEXT_IDS(BREVLO_NAMED_TEXT)};
#undef BREVLO_NAMED_TEXT
    for (const Named& text : named) {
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
        int position = 0;
        for (QDomElement element = document.documentElement().firstChildElement();
             !element.isNull(); element = element.nextSiblingElement()) {
            ++position;
            EXPECT_EQ(element.attribute(QStringLiteral("id")), QString::number(position))
                << name.toStdString();
        }
        EXPECT_EQ(size_t(position), Strings::TextsOf(0).size()) << name.toStdString();
    }
}

TEST_F(ShippedLanguageFilesTest, BaseLanguageHoldsTheFormsDesignTimeCaptions) {
    const std::map<StringsList::String, const char*> captions = {
        {1, "Iniciar"},
        {2, "Comunicação"},
        {3, "Opções"},
        {4, "Reconhecer"},
        {5, "Configurar"},
        {6, "Gravar"},
        {7, "Lote"},
        {8, "Sobre"},
        {9, "Parâmetros da tela"},
        {12, "Parâmetros dependentes"},
        {24, "Parâmetros"},
        {25, "Parâmetros da porta serial"},
        {26, "Porta:"},
        {27, "Bits por segundo:"},
        {28, "Bits de dados:"},
        {29, "Paridade:"},
        {30, "Par"},
        {31, "Impar"},
        {32, "Nenhuma"},
        {33, "Bits de parada:"},
        {34, "Parâmetros da conexão ModBus"},
        {35, "Timeout (ms):"},
        {36, "Ok"},
        {37, "Cancelar"},
        {42, "Configurar comunicação"},
        {44, "Reconhecer e configurar"},
        {46, "Configuração em lote"},
        {48, "Clique para reconhecer"},
        {49, "Realizar novamente a procura"},
        {51, "Configuração"},
        {52, "Salvar alterações ao terminar a configuração"},
        {53, "Cancelar alterações ao sair de uma tela"},
        {54, "Perguntar se deseja gravar ou cancelar"},
        {55, "Salvar alterações ao terminar a configuração"},
        {57, "Interface"},
        {58, "Idioma:"},
        {59, "Equipamentos suportados"},
        {60, "Proteção"},
        {61, "Senha do equipamento:"},
        {62, "Monitoração"},
        {240, "Endereço do escravo:"},
    };
    for (const auto& [id, caption] : captions)
        EXPECT_EQ(Strings::GetStringIn(id, 0), QString::fromUtf8(caption)) << id;
}

// Log lines and labels are joined with data without a separator of their own, so their
// blanks must survive the reader.
TEST_F(ShippedLanguageFilesTest, TextsJoinedWithDataKeepTheirBlanks) {
    const StringsList::String followedByData[] = {16,  17,  22,  23,  40,  50,  89, 120,
                                                  106, 107, 108, 109, 110, 111, 112};
    for (int language = 0; language < Strings::LanguageCount; ++language) {
        for (StringsList::String id : followedByData)
            EXPECT_TRUE(Strings::GetStringIn(id, language).endsWith(QLatin1Char(' ')))
                << "language " << language << ", id " << id;
        EXPECT_TRUE(Strings::GetStringIn(110, language).startsWith(QLatin1Char(' '))) << language;
    }
    // A write log line as the communication controller builds it.
    EXPECT_EQ(Strings::GetStringIn(109, 1) + QStringLiteral("PV") + Strings::GetStringIn(110, 1) +
                  QStringLiteral("12"),
              QStringLiteral("Writing parameter PV with the value 12"));
}

// The names and descriptions of the sample models show in every language. Their enumeration
// options stay out of the tables: a picked option is mapped back to the base language before
// it is matched against the description, which is written in English.
TEST_F(ShippedLanguageFilesTest, SampleDescriptionsSpeakEveryLanguage) {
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
        std::vector<QDomElement> pending{document.documentElement()};
        int checked = 0;
        while (!pending.empty()) {
            const QDomElement element = pending.back();
            pending.pop_back();
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                pending.push_back(child);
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
            EXPECT_EQ(Strings::GetStringIn(id, 1), text) << name.toStdString();
        }
        EXPECT_GT(checked, 0) << name.toStdString();
    }
}

TEST_F(ShippedLanguageFilesTest, CommandLinePrintsTheTableOfALanguage) {
    QProcess cli;
    cli.setWorkingDirectory(TestPaths::Bin());
    cli.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
              {QStringLiteral("strings"), QStringLiteral("3")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(size_t(lines.size()), Strings::TextsOf(3).size());
    EXPECT_EQ(lines.first(), QStringLiteral("1\t") + Strings::GetStringIn(1, 3));
    EXPECT_EQ(lines[105], QStringLiteral("106\t\"Lese Parameter \""));

    cli.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
              {QStringLiteral("strings"), QStringLiteral("4")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 2);
}

} // namespace
