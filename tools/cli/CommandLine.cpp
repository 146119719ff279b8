/*
 * Builds and checks the command line of one brevlo-cli command on top of QCommandLineParser. The
 * constructor registers help, version and json. AddFlag, AddValue and AddLineOptions register more
 * options and record each dashed spelling. Parse uses those spellings to catch missing values and,
 * with dash operands, to sort arguments into options and operands before the parser sees them. It
 * then answers help and version, fills line_ from the shared options and reports usage errors
 * through UsageError, so every option must be added before Parse runs.
 */
#include "CommandLine.h"

#include "CliSession.h"

#include "BrevloVersion.h"

namespace {

// One letter gets a single dash and a longer name two, so "b" becomes "-b" and "json" becomes
// "--json"; Parse compares raw arguments with these spellings.
QString Spelling(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

CommandLine::CommandLine(const QString& command, const QString& synopsis, const QString& summary)
    : command_(command), synopsis_(synopsis), exitStatus_(DefaultExitStatus()) {
    parser_.setApplicationDescription(summary);
    // Compacted short options let "-b9600" be read as -b with the value 9600, instead of as a long
    // option written with one dash.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    AddFlag({"h", "help"}, QStringLiteral("Show this help and exit."));
    AddFlag({"version"}, QStringLiteral("Show the version of the program and exit."));
    AddFlag({"json"}, QStringLiteral("One JSON document on standard output instead of lines; it "
                                     "has \"ok\" and, on failure, \"error\"."));
}

// This is the first value of exitStatus_, and Help prints it at the end unless SetExitStatus has
// replaced it.
QString CommandLine::DefaultExitStatus() {
    return QStringLiteral("Exit status: 0 done, 1 the device or a file said no, 2 usage or "
                          "trouble.");
}

void CommandLine::AddLineOptions() {
    lineOptions_ = true;
    for (const CliOptions::LineOption& option : CliOptions::LineOptionTable()) {
        // A table entry without a value name becomes an on/off flag; every other entry takes a
        // value and may be hidden from the help.
        if (option.valueName.isEmpty())
            AddFlag(option.names, option.description);
        else
            AddValue(option.names, option.valueName, option.description, option.hidden);
    }
}

void CommandLine::AddFlag(const QStringList& names, const QString& description) {
    parser_.addOption(QCommandLineOption(names, description));
    // Each name is recorded with its dashes so that Parse can tell an argument of the command from
    // an operand.
    for (const QString& name : names)
        allOptions_ << Spelling(name);
}

void CommandLine::AddValue(const QStringList& names, const QString& valueName,
                           const QString& description, bool hidden) {
    QCommandLineOption option(names, description, valueName);
    if (hidden)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(option);
    for (const QString& name : names) {
        allOptions_ << Spelling(name);
        // Only value options go in this list, so Parse takes the next argument as the value even
        // when it starts with a dash.
        valueOptions_ << Spelling(name);
    }
}

void CommandLine::AddOperand(const QString& name, const QString& description,
                             const QString& syntax) {
    parser_.addPositionalArgument(name, description, syntax);
}

// An option that was not given returns nothing, while one given with an empty value returns an
// empty string, so callers can tell the two apart.
std::optional<QString> CommandLine::Value(const QString& name) const {
    if (!parser_.isSet(name))
        return std::nullopt;
    return parser_.value(name);
}

std::optional<int> CommandLine::Parse(const QStringList& given) {
    // Options are looked for only before the first "--"; everything after it is passed on
    // untouched as operands.
    const int end = int(given.indexOf(QStringLiteral("--")));
    const QStringList options = end < 0 ? given : given.mid(0, end);
    // This is set early so that a usage error found before the parser runs can still answer with a
    // JSON document; the parser's answer replaces it below.
    line_.json = options.contains(QStringLiteral("--json"));
    // Help is answered whatever else the line says, so that it can be added to any command
    // that went wrong.
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
        CliSession::Out() << Help() << Qt::flush;
        return 0;
    }

    // QCommandLineParser says "Missing value after ..."; the option is named here instead, and
    // with dash operands allowed, what is no option of the command is moved behind "--".
    QStringList arguments, operands;
    for (int at = 0; at < options.size(); ++at) {
        const QString& argument = options.at(at);
        // The next argument is taken as the value whatever it looks like, so in "--name -x" an
        // option that takes a value gets "-x", and the loop skips past it.
        if (valueOptions_.contains(argument)) {
            if (at + 1 >= options.size())
                return UsageError(QStringLiteral("%1 is missing its value").arg(argument));
            arguments << argument << options.at(++at);
            continue;
        }
        // A lone "-" does not count as an option.
        const bool option = argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
        if (!dashOperands_) {
            arguments << argument;
            continue;
        }
        // The part before "=" lets "--name=VALUE" match the recorded spelling "--name".
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (option && (allOptions_.contains(argument) || allOptions_.contains(name)))
            arguments << argument;
        else
            operands << argument;
    }
    // Putting the operands behind "--" keeps the parser from reading them as options; operands
    // found in the scan come before what the user wrote after "--".
    if (dashOperands_ || end >= 0)
        arguments << QStringLiteral("--") << operands
                  << (end < 0 ? QStringList() : given.mid(end + 1));

    // QCommandLineParser treats the first element as the program name, so one is put in front.
    if (!parser_.parse(QStringList{QStringLiteral("brevlo-cli")} + arguments)) {
        const QStringList unknown = parser_.unknownOptionNames();
        // The parser reports unknown names without dashes, so Spelling adds them back for the
        // message.
        if (!unknown.isEmpty())
            return UsageError(
                QStringLiteral("unknown option \"%1\"").arg(Spelling(unknown.first())));
        return UsageError(parser_.errorText());
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        CliSession::Out() << "brevlo-cli " << BREVLO_VERSION << Qt::endl;
        return 0;
    }
    // The parser's answer wins over the early guess: if "--json" was taken as another option's
    // value, JSON output is off.
    line_.json = parser_.isSet(QStringLiteral("json"));
    // Each shared option that was given goes to its take function, which fills line_ and returns
    // an empty string on success; the first error ends parsing with status 2.
    if (lineOptions_) {
        for (const CliOptions::LineOption& option : CliOptions::LineOptionTable()) {
            if (!parser_.isSet(option.names.first()))
                continue;
            const QString value =
                option.valueName.isEmpty() ? QString() : parser_.value(option.names.first());
            const QString error = option.take(value, &line_);
            if (!error.isEmpty())
                return UsageError(error);
        }
    }
    return std::nullopt;
}

QString CommandLine::Help() const {
    QString text = parser_.helpText();
    // Qt's first line names the program as it was started; ours names the command.
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("usage: brevlo-cli %1 %2\n").arg(command_, synopsis_) + text +
           QLatin1Char('\n') + exitStatus_ + QLatin1Char('\n');
}

int CommandLine::UsageError(const QString& text) const {
    // Flushing standard output first keeps whatever was already written there ahead of the error
    // lines.
    CliSession::Out().flush();
    CliSession::Err() << "brevlo-cli " << command_ << ": " << text << "\n"
                      << "usage: brevlo-cli " << command_ << " " << synopsis_ << "\n"
                      << "(brevlo-cli " << command_ << " --help lists the options)" << Qt::endl;
    // The JSON document carries only the error text, not the usage lines.
    if (line_.json)
        CliSession::PrintJson({{"ok", false}, {"error", text}});
    return 2;
}
