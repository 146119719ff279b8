#pragma once

#include "communication/SlaveAddress.h"
#include "foundation/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The options that every device command of brevlo-cli shares: what the command line says
// about the line and the device. Every line setting left out keeps the value of default.ini
// beside the program.
namespace CliOptions {

struct LineOptions {
    std::optional<QString> port;
    std::optional<int> baudIndex;
    std::optional<int> parityIndex;
    std::optional<int> stopBits; // 0 one stop bit, 1 two
    std::optional<int> timeout;
    std::optional<int> slaveAddress;
    // The old spelling --slave, kept apart so that apply can tell it from --address.
    std::optional<int> slaveOldSpelling;
    // The device password to present, instead of the description's default password.
    std::optional<QString> password;
    // Whether the line echoes requests: 0 find out, 1 it does, 2 it does not (ECHO).
    std::optional<int> echo;
    bool json = false;  // one JSON document on standard output instead of lines
    bool log = false;   // the communication log on standard error
    bool trace = false; // every frame on the line, in hex, on standard error
};

// One shared option: its spellings, what it takes and how its value goes into LineOptions.
// A new line option is one more row of LineOptionTable().
struct LineOption {
    QStringList names;   // the first one is the name the option is looked up by
    QString valueName;   // empty for a flag
    QString description; // for --help
    bool hidden = false; // an old spelling, accepted but not shown
    // Puts the value (empty for a flag) into options; the reason when it does not fit.
    QString (*take)(const QString& value, LineOptions* options);
};

const std::vector<LineOption>& LineOptionTable();

// Slave addresses a Modbus device can answer at.
constexpr int FirstSlaveAddress = SlaveAddress::First;
constexpr int LastSlaveAddress = SlaveAddress::Last;

// The settings with the options put in.
ConnectionSettings Applied(const LineOptions& options, ConnectionSettings settings);

// "port /dev/ttyUSB0, 19200 bit/s, parity even, 1 stop bit, slave address 7": what a command
// tried, for its failure messages.
QString LineText(const ConnectionSettings& settings);

// A whole decimal number from minimum to maximum.
std::optional<int> Number(const QString& text, int minimum, int maximum);

} // namespace CliOptions
