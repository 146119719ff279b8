/*
 * Parses the line options every device command shares and folds them into connection settings.
 * Each row of LineOptionTable pairs an option's spellings with a take function. That function
 * checks the text and fills one field of LineOptions, returning an empty string on success or else
 * the message to show. Applied then overwrites only the settings whose option was given, and
 * LineText renders the result for failure messages. Number is the shared range check.
 */
#include "CliOptions.h"

#include "communication/LineSettingTables.h"
#include "communication/NetworkAddress.h"

namespace {

using CliOptions::LineOptions;

// A parity's position in this list is the parity index stored in the settings, and LineText maps
// it back the same way.
const QStringList ParityNames = {"even", "odd", "none", "mark", "space"};
// In the order of the ECHO setting's values.
const QStringList EchoNames = {"auto", "on", "off"};

// Matches the exact decimal text of each table rate: "9600" finds its index, while "09600" or
// "9600.0" find none.
std::optional<int> BaudIndex(const QString& rate) {
    for (int index = 0; index < LineSettingTables::BaudIndexCount; ++index)
        if (QString::number(*LineSettingTables::BaudRateForIndex(index)) == rate)
            return index;
    return std::nullopt;
}

bool IsDecimalDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString TakePort(const QString& value, LineOptions* options) {
    if (value.isEmpty())
        return QStringLiteral("--port needs the name of a serial port");
    // A network port is checked here, so that a typing mistake is never taken for a device
    // file nor handed to the resolver.
    QString error;
    // Only names that look like network ports are parsed; anything else is taken as it stands, as
    // a device file name.
    if (NetworkAddress::IsNetworkName(value) && !NetworkAddress::Parse(value, &error))
        return QStringLiteral("--port \"%1\": %2").arg(value, error);
    options->port = value;
    return QString();
}

QString TakeBaud(const QString& value, LineOptions* options) {
    // Assigned even when the lookup fails, so a rejected value leaves no earlier --baud behind.
    options->baudIndex = BaudIndex(value);
    if (!options->baudIndex)
        return QStringLiteral("--baud takes 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 "
                              "or 256000, not \"%1\"")
            .arg(value);
    return QString();
}

QString TakeParity(const QString& value, LineOptions* options) {
    // Case-insensitive: "EVEN" and "Even" both give index 0.
    const int index = int(ParityNames.indexOf(value.toLower()));
    if (index < 0)
        return QStringLiteral("--parity takes even, odd, none, mark or space, not \"%1\"")
            .arg(value);
    options->parityIndex = index;
    return QString();
}

QString TakeStopBits(const QString& value, LineOptions* options) {
    const auto bits = CliOptions::Number(value, 1, 2);
    if (!bits)
        return QStringLiteral("--stop-bits takes 1 or 2, not \"%1\"").arg(value);
    // The settings count stop bits from zero: 1 becomes 0 and 2 becomes 1.
    options->stopBits = *bits - 1;
    return QString();
}

QString TakeTimeout(const QString& value, LineOptions* options) {
    // A timeout of 0 is accepted; it is still a present value, so it overrides the setting.
    options->timeout = CliOptions::Number(value, 0, 32767);
    if (!options->timeout)
        return QStringLiteral("--timeout takes milliseconds from 0 to 32767, not \"%1\"")
            .arg(value);
    return QString();
}

// Shared by --address and --slave, so both accept the same range, 1 to 247.
std::optional<int> SlaveAddress(const QString& value) {
    return CliOptions::Number(value, CliOptions::FirstSlaveAddress, CliOptions::LastSlaveAddress);
}

QString TakeAddress(const QString& value, LineOptions* options) {
    options->slaveAddress = SlaveAddress(value);
    if (!options->slaveAddress)
        return QStringLiteral("--address takes a slave address from 1 to 247, not \"%1\"")
            .arg(value);
    return QString();
}

QString TakeSlave(const QString& value, LineOptions* options) {
    // Kept in its own field so that Applied can prefer --address when both are given.
    options->slaveOldSpelling = SlaveAddress(value);
    if (!options->slaveOldSpelling)
        return QStringLiteral("--slave takes a slave address from 1 to 247, not \"%1\"").arg(value);
    return QString();
}

QString TakePassword(const QString& value, LineOptions* options) {
    // The device compares a 16-bit number; the program keeps it as decimal digits.
    if (!IsDecimalDigits(value) || !CliOptions::Number(value, 0, 65535))
        return QStringLiteral("--password takes a number from 0 to 65535");
    options->password = value;
    return QString();
}

QString TakeEcho(const QString& value, LineOptions* options) {
    // Index 0, 1 or 2 for auto, on or off, as in the ECHO setting.
    const int index = int(EchoNames.indexOf(value.toLower()));
    if (index < 0)
        return QStringLiteral("--echo takes auto, on or off, not \"%1\"").arg(value);
    options->echo = index;
    return QString();
}

// Flags ignore the value they are handed.
QString TakeLog(const QString&, LineOptions* options) {
    options->log = true;
    return QString();
}

QString TakeTrace(const QString&, LineOptions* options) {
    options->trace = true;
    return QString();
}

} // namespace

namespace CliOptions {

const std::vector<LineOption>& LineOptionTable() {
    // Built once on the first call and shared by every later caller.
    static const std::vector<LineOption> table = {
        {{"port"},
         "P",
         "The serial port, e.g. /dev/ttyUSB0, or a network port: tcp://HOST[:502] (Modbus TCP "
         "gateway) or rtu+tcp://HOST:PORT (serial device server).",
         false,
         TakePort},
        {{"b", "baud"}, "RATE", "The bit rate: 1200 to 256000.", false, TakeBaud},
        {{"P", "parity"}, "PARITY", "even, odd, none, mark or space.", false, TakeParity},
        {{"stop-bits"}, "1|2", "The number of stop bits.", false, TakeStopBits},
        {{"timeout"},
         "MS",
         "How long to wait for an answer beyond its time on the line.",
         false,
         TakeTimeout},
        {{"a", "address"}, "N", "The slave address of the device, 1 to 247.", false, TakeAddress},
        {{"slave"}, "N", QString(), true, TakeSlave},
        {{"password"},
         "N",
         "The device password, instead of the description's default.",
         false,
         TakePassword},
        {{"echo"},
         "auto|on|off",
         "Whether the adapter echoes requests (auto: find out).",
         false,
         TakeEcho},
        {{"log"}, QString(), "The communication log on standard error.", false, TakeLog},
        {{"trace"},
         QString(),
         "Every frame on the line, in hex, on standard error.",
         false,
         TakeTrace},
    };
    return table;
}

ConnectionSettings Applied(const LineOptions& options, ConnectionSettings settings) {
    // Each option present replaces its setting; absent ones keep what the settings passed in held.
    if (options.port)
        settings.portName = *options.port;
    if (options.baudIndex)
        settings.baudIndex = *options.baudIndex;
    if (options.parityIndex)
        settings.parityIndex = *options.parityIndex;
    if (options.stopBits)
        settings.stopBits = *options.stopBits;
    if (options.timeout)
        settings.timeout = *options.timeout;
    // --address takes precedence: with --address 5 --slave 9 the slave address becomes 5.
    if (options.slaveAddress)
        settings.slaveAddress = *options.slaveAddress;
    else if (options.slaveOldSpelling)
        settings.slaveAddress = *options.slaveOldSpelling;
    if (options.echo)
        settings.echo = *options.echo;
    return settings;
}

QString LineText(const ConnectionSettings& settings) {
    // A baud index with no rate prints as "?" instead of a number.
    const auto rate = LineSettingTables::BaudRateForIndex(settings.baudIndex);
    // A parity index outside the list prints "?"; stopBits 1 reads as two stop bits, and any other
    // value as one.
    return QStringLiteral("port %1, %2 bit/s, parity %3, %4, slave address %5")
        .arg(settings.portName, rate ? QString::number(*rate) : QStringLiteral("?"),
             ParityNames.value(settings.parityIndex, QStringLiteral("?")),
             settings.stopBits == 1 ? QStringLiteral("2 stop bits") : QStringLiteral("1 stop bit"),
             QString::number(settings.slaveAddress));
}

std::optional<int> Number(const QString& text, int minimum, int maximum) {
    bool isNumber = false;
    // Base 10 only, so "0x10" is no number; text beyond the range of int also fails the
    // conversion.
    const int value = text.toInt(&isNumber, 10);
    // Both bounds are inclusive: with 1 to 247, "247" passes and "248" gives nullopt.
    if (!isNumber || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace CliOptions
