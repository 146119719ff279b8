#include "CliCommand.h"
#include "CliSession.h"

#include "BrevloVersion.h"
#include "records/AuditTrail.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <memory>

std::vector<CliCommand>& CliCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

CliCommandRegistration::CliCommandRegistration(CliCommand command) {
    CliCommands().push_back(std::move(command));
}

namespace {

// The words of text in lines of at most 79 characters, each after indent.
QString Wrapped(const QString& text, const QString& indent) {
    QString lines, line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > 79) {
            lines += indent + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + indent + line + QLatin1Char('\n');
}

void PrintUsage(QTextStream& out) {
    auto commands = CliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    out << "usage: brevlo-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
           "       brevlo-cli COMMAND --help    the options of COMMAND\n"
           "       brevlo-cli --version\n\ncommands:\n";
    for (const CliCommand& command : commands)
        out << "  " << command.name << " " << command.synopsis << "\n"
            << Wrapped(command.summary, QStringLiteral("      "));
    out << "\nThe device commands share the line options --port P, -b/--baud RATE, "
           "-P/--parity PARITY,\n--stop-bits 1|2, --timeout MS, -a/--address N (the slave "
           "address), --echo auto|on|off (whether\nthe adapter sends every request back), "
           "--password N, --log (the communication log) and\n--trace (every frame); every line "
           "setting left out comes from default.ini beside the program.\nMost commands also "
           "take --json. COMMAND --help lists the options of one command.\n\n"
        << CommandLine::DefaultExitStatus() << Qt::endl;
}

const CliCommand* Find(const QString& name) {
    for (const CliCommand& command : CliCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}

int PrintHelp(const CliCommand& command) {
    CommandLine commandLine(command.name, command.synopsis, command.summary);
    command.declare(commandLine);
    CliSession::Out() << commandLine.Help() << Qt::flush;
    return 0;
}

// The commands that lay out reports need fonts, that is a QGuiApplication; on Qt's offscreen
// platform it needs no display, so they run over ssh and in scripts as every other command.
bool DrawsReports(int argc, char** argv) {
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (name == QLatin1String("report"))
        return true;
    if (name != QLatin1String("apply"))
        return false;
    for (int i = 2; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--certificates"))
            return true;
    return false;
}

QtMessageHandler qtHandler = nullptr;

// Qt's platform start asks for the user's runtime folder, which a login over ssh, a service or
// a container often lacks; its warning says nothing about the command's work and would mix
// into the command's own messages.
void WithoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    if (!DrawsReports(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(WithoutRuntimeFolderWarning);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> owned = MakeApplication(argc, argv);
    QCoreApplication& application = *owned;
    // A file-size limit makes a write fail (and the file stay as it was) instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        PrintUsage(CliSession::Err());
        return 2;
    }
    const QString first = arguments.first();
    if (first == QLatin1String("--version")) {
        CliSession::Out() << "brevlo-cli " << BREVLO_VERSION << Qt::endl;
        return 0;
    }
    if (first == QLatin1String("help") || first == QLatin1String("--help") ||
        first == QLatin1String("-h")) {
        // "help COMMAND" is COMMAND --help.
        if (arguments.size() == 2 && Find(arguments.at(1)))
            return PrintHelp(*Find(arguments.at(1)));
        if (arguments.size() > 1) {
            CliSession::Err() << "brevlo-cli: unknown command \"" << arguments.at(1) << "\"\n";
            PrintUsage(CliSession::Err());
            return 2;
        }
        PrintUsage(CliSession::Out());
        return 0;
    }
    const QString name = arguments.takeFirst();
    const CliCommand* command = Find(name);
    if (!command) {
        CliSession::Err() << "brevlo-cli: unknown command \"" << name << "\"\n";
        PrintUsage(CliSession::Err());
        return 2;
    }
    CommandLine commandLine(command->name, command->synopsis, command->summary);
    command->declare(commandLine);
    if (const auto status = commandLine.Parse(arguments))
        return *status;
    int status = command->run(commandLine);
    // A write the audit trail could not record stands, but the caller must hear of it.
    if (const QString failure = AuditTrail::TakeFailure(); !failure.isEmpty()) {
        CliSession::Err() << "brevlo-cli " << name << ": " << failure << Qt::endl;
        if (status == 0)
            status = 1;
    }
    return status;
}
