#include "NetworkAddress.h"

#include <QStringList>

namespace {

const QString ModbusTcpScheme = QStringLiteral("tcp://");
const QString RtuOverTcpScheme = QStringLiteral("rtu+tcp://");

bool IsLetterOrDigit(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Letters, digits and hyphens in dot-separated labels of 1 to 63 characters (an IPv4 address
// is such a name too); the resolver is never handed anything else.
bool IsHostName(const QString& host) {
    // Splitting keeps empty labels, so "a..b", ".a" and "a." are all rejected.
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QString& label : host.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) ||
            label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label)
            if (!IsLetterOrDigit(c) && c != QLatin1Char('-'))
                return false;
    }
    return true;
}

bool IsIpv6Literal(const QString& host) {
    // Only the characters and the length are checked here; whether the groups form a real address
    // is not.
    if (host.size() < 2 || host.size() > 45 || !host.contains(QLatin1Char(':')))
        return false;
    // QChar::isDigit also accepts non-ASCII digits, so the code-point test keeps only 0 to 9.
    for (const QChar c : host)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(':') && c != QLatin1Char('.') &&
            !((c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

std::optional<uint16_t> PortNumber(const QString& text) {
    // Five digits keep toInt far from overflow; leading zeros pass, so "00502" gives 502.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int number = text.toInt();
    if (number < 1 || number > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(number);
}

// Callers may pass a null error and still get false back.
bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool NetworkAddress::IsNetworkName(const QString& portName) {
    return portName.startsWith(ModbusTcpScheme, Qt::CaseInsensitive) ||
           portName.startsWith(RtuOverTcpScheme, Qt::CaseInsensitive);
}

std::optional<NetworkAddress> NetworkAddress::Parse(const QString& portName, QString* error) {
    NetworkAddress address;
    QString rest;
    if (portName.startsWith(ModbusTcpScheme, Qt::CaseInsensitive)) {
        address.kind = Kind::ModbusTcp;
        rest = portName.mid(ModbusTcpScheme.size());
    } else if (portName.startsWith(RtuOverTcpScheme, Qt::CaseInsensitive)) {
        address.kind = Kind::RtuOverTcp;
        rest = portName.mid(RtuOverTcpScheme.size());
    } else {
        Fail(error, QStringLiteral("a network port begins with tcp:// or rtu+tcp://"));
        return std::nullopt;
    }
    QString portText;
    bool hasPort = false;
    if (rest.startsWith(QLatin1Char('['))) {
        // The first "]" ends the host: "[::1]:4001" gives host "::1" and ":4001" after it.
        const int close = rest.indexOf(QLatin1Char(']'));
        if (close < 0) {
            Fail(error, QStringLiteral("an IPv6 address in brackets lacks its \"]\""));
            return std::nullopt;
        }
        address.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':'))) {
                Fail(error, QStringLiteral("only \":PORT\" may follow the host"));
                return std::nullopt;
            }
            hasPort = true;
            portText = after.mid(1);
        }
        // The host is checked before the port, so a bad host is the error reported even when the
        // port is bad as well.
        if (!IsIpv6Literal(address.host)) {
            Fail(error, QStringLiteral("\"%1\" is no IPv6 address").arg(address.host));
            return std::nullopt;
        }
    } else {
        // A colon left in the host makes IsHostName fail, and "host:" gives an empty port text,
        // which PortNumber rejects.
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        address.host = colon < 0 ? rest : rest.left(colon);
        hasPort = colon >= 0;
        if (hasPort)
            portText = rest.mid(colon + 1);
        if (!IsHostName(address.host)) {
            Fail(error, address.host.isEmpty()
                            ? QStringLiteral("the host is missing")
                            : QStringLiteral("\"%1\" is no host name or IPv4 address "
                                             "(letters, digits, hyphens and dots only)")
                                  .arg(address.host));
            return std::nullopt;
        }
    }
    if (hasPort) {
        const auto port = PortNumber(portText);
        if (!port) {
            Fail(error, QStringLiteral("\"%1\" is no TCP port: give a number from 1 to 65535")
                            .arg(portText));
            return std::nullopt;
        }
        address.port = *port;
    } else if (address.kind == Kind::RtuOverTcp) {
        // Serial device servers use all sorts of ports (4001, 23, 10001...): none is assumed.
        Fail(error, QStringLiteral("rtu+tcp:// needs the server's TCP port: rtu+tcp://HOST:PORT"));
        return std::nullopt;
    }
    return address;
}

QString NetworkAddress::HostAndPort() const {
    // IsHostName accepts no colon, so any colon here means an IPv6 literal.
    const QString shownHost =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

QString NetworkAddress::Url() const {
    return (kind == Kind::ModbusTcp ? ModbusTcpScheme : RtuOverTcpScheme) + HostAndPort();
}

QString NetworkAddress::OtherKindUrl() const {
    return (kind == Kind::ModbusTcp ? RtuOverTcpScheme : ModbusTcpScheme) + HostAndPort();
}
