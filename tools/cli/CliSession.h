#pragma once

#include "CliOptions.h"

#include <QJsonObject>
#include <QTextStream>

// The start of every device subcommand: the program's own data as the window loads it
// (default.ini beside the program, the texts, the catalogue), the line options put into the
// connection settings, and the way results leave the program.
namespace CliSession {

// Loads default.ini, puts the options into the connection settings, loads the language files
// and the catalogue and, with --log, sends the communication log to standard error. Returns 0,
// or the exit status after printing why. Without needsPort (work on a file offline) no port
// has to be chosen.
int Start(const QString& command, const CliOptions::LineOptions& options, bool needsPort = true);

// Puts the --password option, if given, in place of the description's default password. The
// device search replaces the password with each candidate's default, so this follows every
// search.
void ApplyPassword(const CliOptions::LineOptions& options);

// A failure of the command: "brevlo-cli COMMAND: text" on standard error, and with --json
// {"ok": false, "error": text} on standard output. Returns status.
int Fail(const QString& command, const CliOptions::LineOptions& options, const QString& text,
         int status = 1);

// A failure on the line: as Fail, with the port, rate and slave address that were tried
// after the text, and in the JSON document as "port", "baudRate" and "slaveAddress".
int FailOnLine(const QString& command, const CliOptions::LineOptions& options, const QString& text,
               int status = 1);

// " (tried port ..., slave address N)": the line of the connection settings, for messages.
QString Tried();
// The port, rate and slave address of the connection settings, for JSON documents.
QJsonObject TriedJson();

// Prints a JSON document on standard output.
void PrintJson(const QJsonObject& document);

QTextStream& Out();
QTextStream& Err();

} // namespace CliSession
