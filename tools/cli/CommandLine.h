#pragma once

#include "CliOptions.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The command line of one brevlo-cli command: its own options, the shared ones and its
// operands, parsed by QCommandLineParser. Options may be written "--name VALUE",
// "--name=VALUE" or, for the short ones, "-b 9600" and "-b9600", anywhere among the operands;
// everything after "--" is an operand. --help and --version are answered without running the
// command, so they never touch a port.
class CommandLine {
public:
    CommandLine(const QString& command, const QString& synopsis, const QString& summary);

    // The shared line options (CliOptions::LineOptionTable()).
    void AddLineOptions();
    void AddFlag(const QStringList& names, const QString& description);
    void AddValue(const QStringList& names, const QString& valueName, const QString& description,
                  bool hidden = false);
    void AddOperand(const QString& name, const QString& description, const QString& syntax);
    // What the exit statuses mean, when it is not the usual 0, 1, 2.
    void SetExitStatus(const QString& text) { exitStatus_ = text; }
    // Arguments that start with "-" but are no option of the command are operands (an
    // expression such as -A+1), not unknown options.
    void AcceptDashOperands() { dashOperands_ = true; }

    // Parses the arguments after the command's name. Nothing when the command is to run;
    // otherwise the exit status, after the help, the version or the usage error was printed.
    std::optional<int> Parse(const QStringList& given);

    [[nodiscard]] bool IsSet(const QString& name) const { return parser_.isSet(name); }
    [[nodiscard]] std::optional<QString> Value(const QString& name) const;
    [[nodiscard]] QStringList Operands() const { return parser_.positionalArguments(); }
    [[nodiscard]] const CliOptions::LineOptions& Line() const { return line_; }
    [[nodiscard]] const QString& Command() const { return command_; }

    [[nodiscard]] QString Help() const;
    // "usage: brevlo-cli COMMAND SYNOPSIS" and a pointer to --help on standard error, after
    // "brevlo-cli COMMAND: text" (and {"ok": false, "error": text} with --json); returns 2.
    [[nodiscard]] int UsageError(const QString& text) const;

    static QString DefaultExitStatus();

private:
    QString command_;
    QString synopsis_;
    QString exitStatus_;
    QCommandLineParser parser_;
    QStringList valueOptions_; // spellings with a dash, for the missing-value check
    QStringList allOptions_;
    bool lineOptions_ = false;
    bool dashOperands_ = false;
    CliOptions::LineOptions line_;
};
