#pragma once

#include "foundation/StringsList.h"

#include <QString>
#include <map>

// The four language tables (0 Portuguese, the base language; 1 English; 2 Spanish; 3 German),
// read once at start-up from the language files (*.lsx) in the folder "strings" beside the
// executable.
namespace Ctranslationcontroller {

constexpr int LanguageCount = 4;

// Reads every language file of the folder in name order; a file read later replaces the table
// of its language. A missing folder leaves the tables empty. Raises ApplicationError for a
// file that is not well-formed XML (before any table is filled) and for a root "Strings"
// whose attribute "language" is missing or not an integer (tables of the files before it stay).
void LoadLanguageFiles();

// The text of id in the active language (the LANGUAGE setting, read at every call).
QString GetString(StringsList::String id);
// The text of id in that language; empty for id 0, a language outside 0..3, or a missing id.
QString GetStringIn(StringsList::String id, int language);
// As GetString, with the English text where the language table has none (a language file
// written before the text was added): for messages that must never be empty.
QString GetStringOrEnglish(StringsList::String id);
// The id of a text: in each table holding it the smallest id; the last table (in language
// order) that holds it wins. 0 when no table holds it. Comparison is exact.
StringsList::String FindStringId(const QString& text);
// A text that some table holds, in the active language (empty when the active table lacks its
// id); any other text unchanged.
QString TranslateText(const QString& text);
// The same towards the base language, for texts picked from a translated list.
QString TranslateTextToBase(const QString& text);

// A copy of one language's table, id to text (empty for a language outside 0..3).
std::map<StringsList::String, QString> TextsOf(int language);

// Empties the four tables.
void ResetForTests();

} // namespace Ctranslationcontroller
