#pragma once

#include <QStringList>
#include <functional>
#include <vector>

// One subcommand of brevlo-cli. Each subcommand lives in its own file and registers itself
// with a static CliCommandRegistration, so adding one touches no other file.
struct CliCommand {
    QString name;
    QString usage;   // one line, shown by "brevlo-cli help"
    QString summary; // what it does, one line
    // Arguments after the subcommand's name; returns the exit status.
    std::function<int(const QStringList& arguments)> run;
};

std::vector<CliCommand>& CliCommands();

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command);
};
