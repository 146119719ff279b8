#pragma once

#include <QString>
#include <QStringList>

// Which other programs have a serial port open. The port's own lock and exclusive mode only
// keep out those who come after us; a program that opened the port first is found through
// the open files that the system lists for each process.
namespace PortHolders {

// "name (pid N)" for every other process with the device open; empty when there is none or
// the port is no device file.
QStringList OtherHolders(const QString& devicePath);

} // namespace PortHolders
