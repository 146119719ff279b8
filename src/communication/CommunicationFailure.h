#pragma once

#include "communication/Modbus.h"

#include <QString>
#include <cstdint>

// What went wrong in the last operation of the communication controller, in enough detail to
// tell the user what to mend: the port, the line or the device.
struct CommunicationFailure {
    enum class Kind {
        None,
        PortMissing,
        PermissionDenied,
        PortHeld,
        NotSerial,
        SettingsRefused,
        PortNotOpened, // for another reason
        NoAnswer,
        BadCrc,
        WrongAnswer, // intact answers, but not to the request sent
        Exception,
        // The line does not do what the echo setting says (echoSeen tells what it did).
        EchoContradictsSetting,
        // Network ports.
        BadNetworkAddress,
        HostNotFound,
        ConnectionRefused,
        ConnectTimedOut,
        Unreachable,
        ConnectionLost, // closed by the other end during the operation
        WrongPortKind,  // the answers look like the other kind (portKindHint)
    };
    Kind kind = Kind::None;
    QString port;
    QString holders; // the programs that hold the port, for PortHeld
    int slave = 0;
    uint32_t baudRate = 0;
    int exceptionCode = 0;
    bool echoSeen = false;
    PortKindHint portKindHint = PortKindHint::None;

    // Why link.Open returned openResult (not Opened).
    static CommunicationFailure OfOpen(const ModbusRTUPort& link,
                                       ModbusRTUPort::OpenOutcome openResult, const QString& port);
    // Why a port did not open, as the port told it.
    static CommunicationFailure OfPort(const SerialOpenFailure& cause, const QString& port);
    // Why the last request of link to slave failed.
    static CommunicationFailure OfRequest(const ModbusRTUPort& link, int slave);

    // The port itself is the trouble (missing, held, refused...): no setting of the line or the
    // device can help.
    [[nodiscard]] bool IsPortTrouble() const;

    // The reason in the active language; empty for None.
    [[nodiscard]] QString Text() const;
    // "slave 1 answered after 180 ms; TIMEOUT is 100 ms", in the active language.
    static QString LateAnswerText(const ModbusRTUPort::LateAnswer& late);
};
