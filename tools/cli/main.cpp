#include "CliCommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <csignal>

std::vector<CliCommand>& CliCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

CliCommandRegistration::CliCommandRegistration(CliCommand command) {
    CliCommands().push_back(std::move(command));
}

namespace {
int PrintUsage(QTextStream& out) {
    auto commands = CliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    out << "usage: brevlo-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CliCommand& command : commands)
        out << "  " << command.usage << "\n      " << command.summary << "\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A file-size limit makes a write fail (and the file stay as it was) instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments = application.arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("help") ||
        arguments.first() == QLatin1String("--help")) {
        QTextStream out(stdout);
        PrintUsage(out);
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString name = arguments.takeFirst();
    for (const CliCommand& command : CliCommands())
        if (command.name == name)
            return command.run(arguments);
    err << "brevlo-cli: unknown command \"" << name << "\"\n";
    PrintUsage(err);
    return 2;
}
