// brevlo-cli strings [LANG]: the text table of one language, for translators to review.

#include "CliCommand.h"
#include "CliSession.h"

#include "foundation/ApplicationError.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The command's name, passed to CliSession::Fail so that its failure messages name this command.
const QString Command = QStringLiteral("strings");

// One text per line: line breaks are shown as \n, and a text with blanks at either end is
// quoted so that the blanks can be seen.
QString Printable(QString text) {
    // Line breaks are replaced before the blank check, so "Hi\n" becomes "Hi\\n", ends in 'n' and
    // is not quoted.
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // The emptiness test comes first because front() and back() need at least one character.
    const bool blankAtEnd = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    // For example, " a" is printed as "\" a\"", while "a b" stays unquoted.
    return blankAtEnd ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

int PrintStrings(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    const CliOptions::LineOptions& options = commandLine.Line();
    // More than one operand is a usage error, because a single table is printed.
    if (arguments.size() > 1)
        return commandLine.UsageError(QStringLiteral("give at most one LANG"));
    int language = 0;
    // Without LANG, the settings are loaded first, so GetLanguage returns the configured language
    // rather than whatever was there before.
    if (arguments.isEmpty()) {
        Cconfigurationcontroller::LoadSettings();
        language = Cconfigurationcontroller::GetLanguage();
    } else {
        bool isNumber = false;
        language = arguments.first().toInt(&isNumber);
        // Text that is not a number fails toInt. Numbers outside 0 to LanguageCount-1 are also
        // rejected, so TextsOf only gets an index in range.
        if (!isNumber || language < 0 || language >= Ctranslationcontroller::LanguageCount)
            return commandLine.UsageError(QStringLiteral("LANG is 0 (Portuguese), 1 (English), 2 "
                                                         "(Spanish) or 3 (German), not \"%1\"")
                                              .arg(arguments.first()));
    }
    try {
        // The files are loaded only after the arguments are checked, so a usage error never reads
        // them. Their ApplicationError becomes an ordinary failure.
        Ctranslationcontroller::LoadLanguageFiles();
    } catch (const ApplicationError& error) {
        return CliSession::Fail(Command, options, error.Message());
    }
    const auto texts = Ctranslationcontroller::TextsOf(language);
    // A language with an empty table fails, rather than printing nothing with status 0.
    if (texts.empty())
        return CliSession::Fail(Command, options,
                                QStringLiteral("no texts for language %1").arg(language));
    QJsonArray list;
    // With --json, the pairs are collected and printed once after the loop. Otherwise each pair is
    // written at once as id, tab, printable text.
    for (const auto& [id, text] : texts) {
        if (options.json)
            list.append(QJsonObject{{"id", StringsList::Number(id)}, {"text", text}});
        else
            CliSession::Out() << StringsList::Number(id) << '\t' << Printable(text) << '\n';
    }
    if (options.json)
        CliSession::PrintJson({{"ok", true}, {"language", language}, {"texts", list}});
    // The stream is flushed before the status is returned, so the output is complete even in text
    // mode.
    CliSession::Out().flush();
    return 0;
}

// Built during static initialisation: CliCommandRegistration adds the command to CliCommands(),
// where main finds it by name.
const CliCommandRegistration registration({
    Command,
    QStringLiteral("[--json] [LANG]"),
    QStringLiteral("print the texts of a language (0 pt, 1 en, 2 es, 3 de; default: the "
                   "LANGUAGE setting) as id and text"),
    [](CommandLine& commandLine) {
        commandLine.AddOperand("LANG", "0 Portuguese, 1 English, 2 Spanish, 3 German.", "[LANG]");
    },
    PrintStrings,
});

} // namespace
