#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A port name that points at the network instead of a serial device:
//   tcp://HOST[:PORT]      Modbus TCP (MBAP header) to a gateway or device, port 502 by default;
//   rtu+tcp://HOST:PORT    RTU frames through a serial device server, which has no default port.
// HOST is a host name, an IPv4 address or an IPv6 address in brackets. Nothing else is taken
// (no user, path, query or proxy), so a name from a file cannot smuggle anything in.
struct NetworkAddress {
    enum class Kind { ModbusTcp, RtuOverTcp };
    static constexpr uint16_t ModbusTcpDefaultPort = 502;

    Kind kind = Kind::ModbusTcp;
    QString host; // IPv6 without its brackets
    uint16_t port = ModbusTcpDefaultPort;

    // Whether the name is meant as a network port (its scheme), valid or not: such a name is
    // never taken for a device file.
    static bool IsNetworkName(const QString& portName);
    // Nothing for a name that is no valid network port; *error then says why (in English, for
    // the command line).
    static std::optional<NetworkAddress> Parse(const QString& portName, QString* error = nullptr);

    // "10.0.0.5:502", "[::1]:4001": what the messages name.
    [[nodiscard]] QString HostAndPort() const;
    // The whole name back, as Parse takes it.
    [[nodiscard]] QString Url() const;
    // The same host and port as the other kind: what to try when the answers look like it.
    [[nodiscard]] QString OtherKindUrl() const;
};
