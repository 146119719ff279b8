/*
 * Turns failures of the Modbus link into CommunicationFailure values and turns those values into
 * translated messages. OfOpen and OfPort classify a port that did not open. OfRequest classifies
 * the last failed request from the link's last error and keeps the slave, baud rate and port name
 * that the messages need. IsPortTrouble picks out the kinds about the port itself. Text fills each
 * kind's translated template, showing a network port as host and port through NetworkAddress.
 */
#include "communication/CommunicationFailure.h"

#include "communication/Modbus.h"
#include "communication/NetworkAddress.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

namespace {

// Fills the [PARAM] and [VALUE] places of the translated template. value defaults to empty for
// templates that use only [PARAM].
QString Filled(StringsList::String id, const QString& param, const QString& value = QString()) {
    return TextPlaces::Fill(
        Ctranslationcontroller::GetString(id),
        {{QStringLiteral("[PARAM]"), param}, {QStringLiteral("[VALUE]"), value}});
}

// "10.0.0.5:502" for a network port, else the name as it stands.
QString Where(const QString& port) {
    const auto address = NetworkAddress::Parse(port);
    return address ? address->HostAndPort() : port;
}

// The name of the same server as the other kind, for the hint of a silent or wrong answer.
QString OtherKind(const QString& port) {
    const auto address = NetworkAddress::Parse(port);
    // Empty when port is not a network name.
    return address ? address->OtherKindUrl() : QString();
}

} // namespace

// A rejected line setting is reported at once, without asking the link for an open failure. Every
// other outcome is classified from the link's own open failure.
CommunicationFailure CommunicationFailure::OfOpen(const ModbusRTUPort& link,
                                                  ModbusRTUPort::OpenOutcome openResult,
                                                  const QString& port) {
    CommunicationFailure failure;
    failure.port = port;
    if (openResult == ModbusRTUPort::OpenOutcome::SettingsRejected) {
        failure.kind = Kind::SettingsRefused;
        return failure;
    }
    failure = OfPort(link.OpenFailure(), port);
    // Only the generic PortNotOpened is narrowed to NotSerial when the settings could not be read.
    // A more specific cause reported by the port is kept.
    if (failure.kind == Kind::PortNotOpened &&
        openResult == ModbusRTUPort::OpenOutcome::SettingsNotRead)
        failure.kind = Kind::NotSerial;
    return failure;
}

CommunicationFailure CommunicationFailure::OfPort(const SerialOpenFailure& cause,
                                                  const QString& port) {
    CommunicationFailure failure;
    failure.port = port;
    // Maps each cause to its own kind, and only Held carries the holders along. Any cause not
    // listed falls back to PortNotOpened.
    switch (cause.kind) {
    case SerialOpenFailure::Kind::Missing:
        failure.kind = Kind::PortMissing;
        break;
    case SerialOpenFailure::Kind::PermissionDenied:
        failure.kind = Kind::PermissionDenied;
        break;
    case SerialOpenFailure::Kind::Held:
        failure.kind = Kind::PortHeld;
        failure.holders = cause.holders;
        break;
    case SerialOpenFailure::Kind::NotSerial:
        failure.kind = Kind::NotSerial;
        break;
    case SerialOpenFailure::Kind::BadAddress:
        failure.kind = Kind::BadNetworkAddress;
        break;
    case SerialOpenFailure::Kind::HostNotFound:
        failure.kind = Kind::HostNotFound;
        break;
    case SerialOpenFailure::Kind::ConnectionRefused:
        failure.kind = Kind::ConnectionRefused;
        break;
    case SerialOpenFailure::Kind::ConnectTimedOut:
        failure.kind = Kind::ConnectTimedOut;
        break;
    case SerialOpenFailure::Kind::Unreachable:
        failure.kind = Kind::Unreachable;
        break;
    default:
        failure.kind = Kind::PortNotOpened;
        break;
    }
    return failure;
}

// Slave, baud rate and port name are recorded for every kind, because Text uses them. The
// exception code, echo flag and kind hint are copied only for their own kinds. Any other last
// error counts as NoAnswer.
CommunicationFailure CommunicationFailure::OfRequest(const ModbusRTUPort& link, int slave) {
    CommunicationFailure failure;
    failure.slave = slave;
    failure.baudRate = link.BaudRate();
    failure.port = link.PortName();
    switch (link.LastError()) {
    case ModbusRTUPort::LastErrorCode::CrcMismatch:
        failure.kind = Kind::BadCrc;
        break;
    case ModbusRTUPort::LastErrorCode::AnswerToAnotherRequest:
        failure.kind = Kind::WrongAnswer;
        break;
    case ModbusRTUPort::LastErrorCode::ExceptionAnswer:
        failure.kind = Kind::Exception;
        failure.exceptionCode = link.ExceptionCode();
        break;
    case ModbusRTUPort::LastErrorCode::EchoContradictsSetting:
        failure.kind = Kind::EchoContradictsSetting;
        failure.echoSeen = link.EchoWasSeen();
        break;
    case ModbusRTUPort::LastErrorCode::ConnectionLost:
        failure.kind = Kind::ConnectionLost;
        break;
    case ModbusRTUPort::LastErrorCode::WrongPortKind:
        failure.kind = Kind::WrongPortKind;
        failure.portKindHint = link.KindHint();
        break;
    default:
        failure.kind = Kind::NoAnswer;
        break;
    }
    return failure;
}

// WrongPortKind counts as port trouble. None, NoAnswer, BadCrc, WrongAnswer, Exception,
// EchoContradictsSetting and ConnectionLost do not.
bool CommunicationFailure::IsPortTrouble() const {
    switch (kind) {
    case Kind::PortMissing:
    case Kind::PermissionDenied:
    case Kind::PortHeld:
    case Kind::NotSerial:
    case Kind::SettingsRefused:
    case Kind::PortNotOpened:
    case Kind::BadNetworkAddress:
    case Kind::HostNotFound:
    case Kind::ConnectionRefused:
    case Kind::ConnectTimedOut:
    case Kind::Unreachable:
    case Kind::WrongPortKind:
        return true;
    default:
        return false;
    }
}

QString CommunicationFailure::Text() const {
    // The slave number is turned into text once and shared by the slave messages below.
    const QString slaveText = QString::number(slave);
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::PortMissing:
        return Filled(TextId::PortMissing, port);
    case Kind::PermissionDenied:
        return Filled(TextId::PortPermissionDenied, port);
    case Kind::PortHeld:
        return Filled(TextId::PortHeldByProgram, port,
                      holders.isEmpty() ? QStringLiteral("?") : holders);
    case Kind::NotSerial:
        return Filled(TextId::NotASerialPort, port);
    case Kind::SettingsRefused:
        return Filled(TextId::LineSettingsRefused, port);
    case Kind::PortNotOpened:
        return Filled(TextId::PortCouldNotBeOpened, port);
    case Kind::NoAnswer: {
        // A serial port's message gives the baud rate as [VALUE]. A network port has no baud rate,
        // so its message gives host and port and adds a hint naming the other kind of server.
        if (!NetworkAddress::IsNetworkName(port))
            return Filled(TextId::NoAnswerFromSlave, slaveText, QString::number(baudRate));
        // A server of the other kind stays silent: say which one to try.
        return Filled(TextId::NoAnswerOverNetwork, slaveText, Where(port)) + QLatin1Char(' ') +
               Filled(TextId::SilentServerOtherKind, OtherKind(port));
    }
    case Kind::BadCrc:
        return Filled(TextId::BadCrcFromSlave, slaveText);
    case Kind::WrongAnswer:
        return Filled(TextId::AnswerToAnotherRequest, slaveText);
    case Kind::Exception:
        // The two exceptions only a gateway sends say where the trouble is.
        if (exceptionCode == 0x0A)
            return Filled(TextId::GatewayPathUnavailable, slaveText);
        if (exceptionCode == 0x0B)
            return Filled(TextId::GatewayTargetNoAnswer, slaveText);
        return Filled(TextId::ExceptionFromSlave, slaveText, QString::number(exceptionCode));
    case Kind::EchoContradictsSetting:
        // These two echo texts take no places, so the template is used without filling.
        return Ctranslationcontroller::GetString(echoSeen ? TextId::EchoSeenThoughSetOff
                                                          : TextId::NoEchoThoughSetOn);
    case Kind::BadNetworkAddress:
        return Filled(TextId::NetworkAddressInvalid, port);
    case Kind::HostNotFound:
        return Filled(TextId::NetworkHostNotFound, Where(port));
    case Kind::ConnectionRefused:
        return Filled(TextId::NetworkConnectionRefused, Where(port));
    case Kind::ConnectTimedOut:
        return Filled(TextId::NetworkConnectTimedOut, Where(port));
    case Kind::Unreachable:
        return Filled(TextId::NetworkUnreachable, Where(port));
    case Kind::ConnectionLost:
        return Filled(TextId::NetworkConnectionClosed, Where(port));
    case Kind::WrongPortKind:
        // Any hint other than LooksLikeRtu gives the Modbus TCP text. [PARAM] is the host and
        // port, and [VALUE] the name of the same server as the other kind.
        return Filled(portKindHint == PortKindHint::LooksLikeRtu
                          ? TextId::PortKindLooksLikeRtu
                          : TextId::PortKindLooksLikeModbusTcp,
                      Where(port), OtherKind(port));
    }
    return QString();
}

// Fills three places. For example, slave 1 answering after 180 ms with a 100 ms timeout fills
// [PARAM]=1, [VALUE]=180 and [TIMEOUT]=100.
QString CommunicationFailure::LateAnswerText(const ModbusRTUPort::LateAnswer& late) {
    return TextPlaces::Fill(Ctranslationcontroller::GetString(TextId::SlaveAnsweredLate),
                            {{QStringLiteral("[PARAM]"), QString::number(late.slave)},
                             {QStringLiteral("[VALUE]"), QString::number(late.turnaroundMs)},
                             {QStringLiteral("[TIMEOUT]"), QString::number(late.timeoutMs)}});
}
