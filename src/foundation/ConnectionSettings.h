#pragma once

#include <QString>

// How to reach the device: the serial port, its line settings and the Modbus slave address.
// A plain record, copied whole between the settings and their users.
struct ConnectionSettings {
    // The system's name of the serial port, kept whole (long device paths such as
    // /dev/serial/by-id/... included); empty when no port has been chosen.
    QString portName;
    int baudIndex = 0;     // 0..8: 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000
    int dataBitsIndex = 0; // data bits minus 5; 3 means 8 data bits
    int parityIndex = 0;   // 0 even, 1 odd, 2 none, 3 mark, 4 space
    int stopBits = 0;      // 0 one stop bit, any other value two
    int timeout = 0;       // ms allowed for a response on top of the link's own read timeout
    int slaveAddress = 0;
    // Whether the line sends each request back: 0 find out, 1 it does, 2 it does not.
    int echo = 0;

    bool operator==(const ConnectionSettings& other) const {
        return portName == other.portName && baudIndex == other.baudIndex &&
               dataBitsIndex == other.dataBitsIndex && parityIndex == other.parityIndex &&
               stopBits == other.stopBits && timeout == other.timeout &&
               slaveAddress == other.slaveAddress && echo == other.echo;
    }
    bool operator!=(const ConnectionSettings& other) const { return !(*this == other); }
};
