#pragma once

#include <QStringList>
#include <QTextStream>

// What the device subcommands (identify, read) share: the line options, the program's data
// (settings, texts, catalogue) and the device search.
namespace DeviceConnection {

// Options: --port P (required), --baud RATE, --slave N, --log. Takes them out of arguments
// and leaves the rest. Loads default.ini, the texts and the catalogue, puts the options into
// the connection settings, and with --log prints the communication log to stderr. Returns 0,
// or the exit status after printing why to err.
int Prepare(const QString& command, QStringList& arguments, QTextStream& err);

// Runs the device search; true when the connected device was recognised (it is then the
// current device). Prints the outcome to err otherwise.
bool Identify(QTextStream& err);

} // namespace DeviceConnection
