/*
 * Holds one id-to-text table per language, filled from the *.lsx files in the strings folder, plus
 * a reverse text-to-id index for translating a text already shown. LoadLanguageFiles parses every
 * file first and only then builds tables, numbering each qualifying text element by its position.
 * GetString and its variants look up by id, while FindStringId and the Translate functions go from
 * a text back to its id and out again in another language.
 */
#include "foundation/Ctranslationcontroller.h"

#include "foundation/ApplicationError.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "foundation/XmlFileReader.h"

#include <QDir>
#include <QDomDocument>
#include <array>
#include <vector>

namespace {

// Both maps are filled together from one file; the reverse index is a multimap because different
// ids may carry the same text.
struct LanguageTable {
    std::map<StringsList::String, QString> textById;
    // Equal texts stay in insertion order, which is ascending id order.
    std::multimap<QString, StringsList::String> idsByText;
};

// Indexed by language number, 0 to LanguageCount minus 1.
std::array<LanguageTable, Ctranslationcontroller::LanguageCount> tables;

const QString StringsFolder = QStringLiteral("strings");
const QString RootName = QStringLiteral("Strings");
const QString LanguageAttribute = QStringLiteral("language");

bool IsLanguage(int language) {
    return language >= 0 && language < Ctranslationcontroller::LanguageCount;
}

QDomDocument ParseFile(const QString& path) {
    QDomDocument document;
    const XmlFileReader::Result outcome = XmlFileReader::Load(path, document);
    if (!outcome.ok)
        throw ApplicationError(QStringLiteral("Language file \"%1\": %2").arg(path, outcome.error));
    return document;
}

// Only an element whose one child is a plain text node holds a text; anything else (an empty
// element, CDATA, comments, nested elements) takes no id.
bool HoldsOneText(const QDomNode& node) {
    if (!node.isElement())
        return false;
    const QDomNodeList children = node.childNodes();
    // Exactly one child and it is a text node: <s>Ok</s> counts; <s/>, <s><![CDATA[Ok]]></s> and
    // <s>Ok<!--x--></s> do not.
    return children.count() == 1 && children.at(0).nodeType() == QDomNode::TextNode;
}

LanguageTable BuildTable(const QDomElement& root) {
    LanguageTable table;
    // The one place where a number becomes a text's identifier: its position in the file.
    int number = 1;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Skipped children take no number, so in <Strings><a>Yes</a><!--c--><b>No</b></Strings>
        // Yes is number 1 and No number 2; only direct children of the root are looked at.
        if (!HoldsOneText(child))
            continue;
        const QString text = child.firstChild().toText().data();
        const StringsList::String id = StringsList::FromNumber(number++);
        table.textById.emplace(id, text);
        table.idsByText.emplace(text, id);
    }
    return table;
}

int LanguageOf(const QDomElement& root, const QString& path) {
    const QString value = root.attribute(LanguageAttribute);
    bool isNumber = false;
    // Surrounding spaces are allowed, so " 2 " is language 2; an empty or missing attribute fails
    // the conversion and throws.
    const int language = value.trimmed().toInt(&isNumber, 10);
    if (!isNumber)
        throw ApplicationError(
            QStringLiteral("Language file \"%1\": the language \"%2\" is not an integer.")
                .arg(path, value));
    return language;
}

} // namespace

namespace Ctranslationcontroller {

void LoadLanguageFiles() {
    const QDir folder(ApplicationFolder::Sub(StringsFolder));
    // Only *.lsx files, sorted by name, so when two files name the same language the later name's
    // table is kept.
    const QFileInfoList entries = folder.entryInfoList(
        {QStringLiteral("*.lsx")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);

    // Every file is parsed before any table changes, so a malformed one leaves all as it was.
    std::vector<std::pair<QString, QDomDocument>> candidates;
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        QDomDocument document = ParseFile(path);
        // Files with another root element must still be well-formed, since they are parsed above,
        // but are then ignored.
        if (document.documentElement().tagName() == RootName)
            candidates.emplace_back(path, document);
    }
    for (const auto& [path, document] : candidates) {
        const QDomElement root = document.documentElement();
        const int language = LanguageOf(root, path);
        // A well-formed integer outside 0..3 is skipped without error.
        if (IsLanguage(language))
            tables[size_t(language)] = BuildTable(root);
    }
}

QString GetString(StringsList::String id) {
    return GetStringIn(id, Cconfigurationcontroller::GetLanguage());
}

QString GetStringIn(StringsList::String id, int language) {
    // Id 0 is checked first, so no table is consulted for it.
    if (id == StringsList::NoText || !IsLanguage(language))
        return QString();
    const auto& texts = tables[size_t(language)].textById;
    const auto found = texts.find(id);
    return found == texts.end() ? QString() : found->second;
}

QString GetStringOrEnglish(StringsList::String id) {
    const QString text = GetString(id);
    // Falls back on the English text from TextId whenever the active table gives an empty text,
    // whether the id is missing or its text is empty.
    return text.isEmpty() ? QString::fromUtf8(TextId::English(id)) : text;
}

StringsList::String FindStringId(const QString& text) {
    StringsList::String id = StringsList::NoText;
    // Every table is searched and a later hit overwrites an earlier one, so a text found in both
    // Portuguese and German takes the German id.
    for (const LanguageTable& table : tables) {
        // The first of equal texts is the one with the smallest id (find may give any).
        const auto found = table.idsByText.lower_bound(text);
        // lower_bound gives the first key not less than text, so equality must be checked before
        // the id is used.
        if (found != table.idsByText.end() && found->first == text)
            id = found->second;
    }
    return id;
}

QString TranslateText(const QString& text) {
    const StringsList::String id = FindStringId(text);
    return id == StringsList::NoText ? text : GetString(id);
}

QString TranslateTextToBase(const QString& text) {
    const StringsList::String id = FindStringId(text);
    // Language 0 is the base language, so the found id is read from the Portuguese table.
    return id == StringsList::NoText ? text : GetStringIn(id, 0);
}

std::map<StringsList::String, QString> TextsOf(int language) {
    return IsLanguage(language) ? tables[size_t(language)].textById
                                : std::map<StringsList::String, QString>();
}

void ResetForTests() {
    tables = {};
}

} // namespace Ctranslationcontroller

namespace {
const bool resetInstalled = ProcessState::AddResetForTests(&Ctranslationcontroller::ResetForTests);
} // namespace
