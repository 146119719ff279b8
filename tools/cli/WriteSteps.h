#pragma once

#include "CliOptions.h"
#include "CommandLine.h"

#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>

// The configuration page's write from the command line, shared by write (a device on the
// line) and edit (a file offline): the registers are shown, checked, written with their
// confirmations and after-write rules, and what was written is printed.
namespace WriteSteps {

struct Assignments {
    QStringList identifiers;
    QStringList texts;
};

// The ID=TEXT operands; nothing after a usage error was printed (*status holds its status).
std::optional<Assignments> Parse(const CommandLine& commandLine, const QStringList& arguments,
                                 int* status);

// Runs the write on the current device. finish runs after everything was written and before
// anything is printed; it may add to the JSON document and returns 0, or a status after
// printing why. offline: failures name no line.
int Run(const QString& command, const CliOptions::LineOptions& options,
        const Assignments& assignments, bool confirmed, bool offline,
        const std::function<int(QJsonObject& document)>& finish);

} // namespace WriteSteps
