#pragma once

#include "foundation/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <optional>

// The options that every device subcommand of brevlo-cli shares, and the small helpers the
// subcommands use to take their own options out of the argument list. Options may be written
// "--name VALUE" or "--name=VALUE", anywhere among the other arguments.
namespace CliOptions {

// What the command line says about the line and the device. Every line setting left out
// keeps the value of default.ini beside the program.
struct LineOptions {
    std::optional<QString> port;
    std::optional<int> baudIndex;
    std::optional<int> parityIndex;
    std::optional<int> stopBits; // 0 one stop bit, 1 two
    std::optional<int> timeout;
    std::optional<int> slaveAddress;
    // The device password to present, instead of the description's default password.
    std::optional<QString> password;
    // Whether the line echoes requests: 0 find out, 1 it does, 2 it does not (ECHO).
    std::optional<int> echo;
    bool json = false;  // one JSON document on standard output instead of lines
    bool log = false;   // the communication log on standard error
    bool trace = false; // every frame on the line, in hex, on standard error
};

// Takes --port, --baud, --parity, --stop-bits, --timeout, --echo, --password, --json, --log,
// --trace and the
// slave address out of arguments. The slave address is --address unless the command uses
// --address for something else (addressIsSlave false); --slave always names it. False, with
// the reason in error, for a missing or unfit value.
bool TakeLineOptions(QStringList& arguments, bool addressIsSlave, LineOptions* options,
                     QString* error);

// The settings with the options put in.
ConnectionSettings Applied(const LineOptions& options, ConnectionSettings settings);

// The usage text of the shared options, for the subcommands' usage lines.
QString LineOptionsUsage(bool addressIsSlave);

// Removes "--name VALUE" or "--name=VALUE"; the value, nothing when the option is absent.
// Sets *missing when the option is there without a value. The last of repeated options wins.
std::optional<QString> TakeValue(QStringList& arguments, const QString& name, bool* missing);
// Removes every "--name"; true when there was one.
bool TakeFlag(QStringList& arguments, const QString& name);
// A whole decimal number from minimum to maximum.
std::optional<int> Number(const QString& text, int minimum, int maximum);
// The first argument that looks like an option ("--..."), or a null string: what a command
// reports as unknown once it has taken its own options.
QString FirstUnknownOption(const QStringList& arguments);

} // namespace CliOptions
