/*
 * Lists serial ports from QSerialPortInfo, or from the test override when one is set. A stored
 * port that exists on disk but is missing from that list is appended after it.
 */
#include "ui/SerialPortList.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <optional>

namespace {

std::optional<QStringList> systemPortsOverride;

QStringList SystemPorts() {
    if (systemPortsOverride)
        return *systemPortsOverride;
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ports << port.systemLocation();
    return ports;
}

} // namespace

namespace SerialPortList {

QStringList Ports(const QString& storedPort) {
    QStringList ports = SystemPorts();
    // An empty stored port, one already listed, or a path that no longer exists adds nothing.
    if (!storedPort.isEmpty() && !ports.contains(storedPort) && QFileInfo::exists(storedPort))
        ports << storedPort;
    return ports;
}

void SetSystemPortsForTests(const QStringList& ports) {
    systemPortsOverride = ports;
}

void ResetForTests() {
    systemPortsOverride.reset();
}

} // namespace SerialPortList
