#include "CliOptions.h"

#include "communication/LineSettingTables.h"

namespace {

const QStringList ParityNames = {"even", "odd", "none", "mark", "space"};
// In the order of the ECHO setting's values.
const QStringList EchoNames = {"auto", "on", "off"};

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

} // namespace

namespace CliOptions {

std::optional<QString> TakeValue(QStringList& arguments, const QString& name, bool* missing) {
    std::optional<QString> value;
    const QString joined = name + QLatin1Char('=');
    for (int at = 0; at < arguments.size();) {
        const QString& argument = arguments.at(at);
        if (argument == QLatin1String("--")) // everything after "--" is an operand
            break;
        if (argument.startsWith(joined)) {
            value = argument.mid(joined.size());
            arguments.removeAt(at);
        } else if (argument == name) {
            if (at + 1 >= arguments.size()) {
                *missing = true;
                arguments.removeAt(at);
            } else {
                value = arguments.at(at + 1);
                arguments.remove(at, 2);
            }
        } else {
            ++at;
        }
    }
    return value;
}

bool TakeFlag(QStringList& arguments, const QString& name) {
    const int end = int(arguments.indexOf(QStringLiteral("--")));
    bool found = false;
    for (int at = 0; at < (end < 0 ? arguments.size() : end);) {
        if (arguments.at(at) == name) {
            arguments.removeAt(at);
            found = true;
        } else {
            ++at;
        }
    }
    return found;
}

std::optional<int> Number(const QString& text, int minimum, int maximum) {
    bool isNumber = false;
    const int value = text.toInt(&isNumber, 10);
    if (!isNumber || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

QString FirstUnknownOption(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--")))
            return argument;
    }
    return QString();
}

bool TakeLineOptions(QStringList& arguments, bool addressIsSlave, LineOptions* options,
                     QString* error) {
    bool missing = false;
    const auto port = TakeValue(arguments, "--port", &missing);
    const auto baud = TakeValue(arguments, "--baud", &missing);
    const auto parity = TakeValue(arguments, "--parity", &missing);
    const auto stopBits = TakeValue(arguments, "--stop-bits", &missing);
    const auto timeout = TakeValue(arguments, "--timeout", &missing);
    auto slave = TakeValue(arguments, "--slave", &missing);
    if (addressIsSlave) {
        if (const auto address = TakeValue(arguments, "--address", &missing))
            slave = address;
    }
    const auto password = TakeValue(arguments, "--password", &missing);
    const auto echo = TakeValue(arguments, "--echo", &missing);
    options->json = TakeFlag(arguments, "--json");
    options->log = TakeFlag(arguments, "--log");
    options->trace = TakeFlag(arguments, "--trace");
    if (missing) {
        *error = QStringLiteral("an option is missing its value");
        return false;
    }
    if (port) {
        if (port->isEmpty()) {
            *error = QStringLiteral("--port needs the name of a serial port");
            return false;
        }
        options->port = *port;
    }
    if (baud) {
        options->baudIndex = BaudIndex(*baud);
        if (!options->baudIndex) {
            *error = QStringLiteral("--baud takes 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                                    "115200 or 256000");
            return false;
        }
    }
    if (parity) {
        const int index = int(ParityNames.indexOf(parity->toLower()));
        if (index < 0) {
            *error = QStringLiteral("--parity takes even, odd, none, mark or space");
            return false;
        }
        options->parityIndex = index;
    }
    if (stopBits) {
        const auto bits = Number(*stopBits, 1, 2);
        if (!bits) {
            *error = QStringLiteral("--stop-bits takes 1 or 2");
            return false;
        }
        options->stopBits = *bits - 1;
    }
    if (timeout) {
        options->timeout = Number(*timeout, 0, 32767);
        if (!options->timeout) {
            *error = QStringLiteral("--timeout takes milliseconds from 0 to 32767");
            return false;
        }
    }
    if (echo) {
        const int index = int(EchoNames.indexOf(echo->toLower()));
        if (index < 0) {
            *error = QStringLiteral("--echo takes auto, on or off");
            return false;
        }
        options->echo = index;
    }
    if (slave) {
        options->slaveAddress = Number(*slave, 1, 255);
        if (!options->slaveAddress) {
            *error = QStringLiteral("the slave address takes 1 to 255");
            return false;
        }
    }
    if (password) {
        // The device compares a 16-bit number; the program keeps it as decimal digits.
        if (!IsDecimalDigits(*password) || !Number(*password, 0, 65535)) {
            *error = QStringLiteral("--password takes a number from 0 to 65535");
            return false;
        }
        options->password = *password;
    }
    return true;
}

ConnectionSettings Applied(const LineOptions& options, ConnectionSettings settings) {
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
    if (options.slaveAddress)
        settings.slaveAddress = *options.slaveAddress;
    if (options.echo)
        settings.echo = *options.echo;
    return settings;
}

QString LineOptionsUsage(bool addressIsSlave) {
    return QStringLiteral(
               "[--port P] [--baud RATE] [--parity even|odd|none|mark|space] "
               "[--stop-bits 1|2] [--timeout MS] [--echo auto|on|off] [%1] [--password N] "
               "[--json] [--log] [--trace]")
        .arg(addressIsSlave ? QStringLiteral("--address N") : QStringLiteral("--slave N"));
}

} // namespace CliOptions
