// brevlo-cli strings [LANG]: the text table of one language, for translators to review.

#include "CliCommand.h"

#include "foundation/ApplicationError.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <QTextStream>

namespace {

// One text per line: line breaks are shown as \n, and a text with blanks at either end is
// quoted so that the blanks can be seen.
QString Printable(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const bool blankAtEnd = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    return blankAtEnd ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

int PrintStrings(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() > 1) {
        err << "usage: brevlo-cli strings [LANG]\n";
        return 2;
    }
    int language = 0;
    if (arguments.isEmpty()) {
        Cconfigurationcontroller::LoadSettings();
        language = Cconfigurationcontroller::GetLanguage();
    } else {
        bool isNumber = false;
        language = arguments.first().toInt(&isNumber);
        if (!isNumber || language < 0 || language >= Ctranslationcontroller::LanguageCount) {
            err << "brevlo-cli strings: LANG is 0 (Portuguese), 1 (English), 2 (Spanish) or 3 "
                   "(German), not \""
                << arguments.first() << "\"\n";
            return 2;
        }
    }
    try {
        Ctranslationcontroller::LoadLanguageFiles();
    } catch (const ApplicationError& error) {
        err << "brevlo-cli strings: " << error.Message() << "\n";
        return 1;
    }
    const auto texts = Ctranslationcontroller::TextsOf(language);
    if (texts.empty()) {
        err << "brevlo-cli strings: no texts for language " << language << "\n";
        return 1;
    }
    for (const auto& [id, text] : texts)
        out << id << '\t' << Printable(text) << '\n';
    return 0;
}

const CliCommandRegistration registration({
    QStringLiteral("strings"),
    QStringLiteral("strings [LANG]"),
    QStringLiteral("print the texts of a language (0 pt, 1 en, 2 es, 3 de; default: the "
                   "LANGUAGE setting) as id and text"),
    PrintStrings,
});

} // namespace
