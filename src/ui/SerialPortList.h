#pragma once

#include <QStringList>

// The serial ports the connection dialog offers.
namespace SerialPortList {

// The system's serial ports in enumeration order, as device paths that the link opens; then
// the stored port when it exists but is not among them (a simulator's pseudo-terminal, a
// symbolic link under /dev/serial/by-id).
QStringList Ports(const QString& storedPort);

// Tests replace the system's ports with their own list; an unset override (the default)
// means the system's.
void SetSystemPortsForTests(const QStringList& ports);
void ResetForTests();

} // namespace SerialPortList
