#pragma once

#include "CommandLine.h"

#include <QString>
#include <functional>
#include <vector>

// One command of brevlo-cli. Each command lives in its own file and registers itself with a
// static CliCommandRegistration, so adding one touches no other file.
struct CliCommand {
    QString name;
    QString synopsis; // what follows the name in a usage line: "[OPTIONS] FILE"
    QString summary;  // what it does, for the list of commands and --help
    // Adds the command's options and operands to its command line.
    std::function<void(CommandLine& commandLine)> declare;
    // Runs the command with its parsed command line; returns the exit status.
    std::function<int(const CommandLine& commandLine)> run;
};

std::vector<CliCommand>& CliCommands();

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command);
};
