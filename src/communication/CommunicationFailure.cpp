#include "communication/CommunicationFailure.h"

#include "communication/Modbus.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

namespace {

QString Filled(StringsList::String id, const QString& param, const QString& value = QString()) {
    return TextPlaces::Fill(
        Ctranslationcontroller::GetString(id),
        {{QStringLiteral("[PARAM]"), param}, {QStringLiteral("[VALUE]"), value}});
}

} // namespace

CommunicationFailure CommunicationFailure::OfOpen(const ModbusRTUPort& link,
                                                  ModbusRTUPort::OpenResult openResult,
                                                  const QString& port) {
    CommunicationFailure failure;
    failure.port = port;
    if (openResult == ModbusRTUPort::OpenResult::SettingsRejected) {
        failure.kind = Kind::SettingsRefused;
        return failure;
    }
    const SerialOpenFailure cause = link.OpenFailure();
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
    default:
        failure.kind = openResult == ModbusRTUPort::OpenResult::SettingsNotRead
                           ? Kind::NotSerial
                           : Kind::PortNotOpened;
        break;
    }
    return failure;
}

CommunicationFailure CommunicationFailure::OfRequest(const ModbusRTUPort& link, int slave) {
    CommunicationFailure failure;
    failure.slave = slave;
    failure.baudRate = link.BaudRate();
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
    default:
        failure.kind = Kind::NoAnswer;
        break;
    }
    return failure;
}

bool CommunicationFailure::IsPortTrouble() const {
    switch (kind) {
    case Kind::PortMissing:
    case Kind::PermissionDenied:
    case Kind::PortHeld:
    case Kind::NotSerial:
    case Kind::SettingsRefused:
    case Kind::PortNotOpened:
        return true;
    default:
        return false;
    }
}

QString CommunicationFailure::Text() const {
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
    case Kind::NoAnswer:
        return Filled(TextId::NoAnswerFromSlave, slaveText, QString::number(baudRate));
    case Kind::BadCrc:
        return Filled(TextId::BadCrcFromSlave, slaveText);
    case Kind::WrongAnswer:
        return Filled(TextId::AnswerToAnotherRequest, slaveText);
    case Kind::Exception:
        return Filled(TextId::ExceptionFromSlave, slaveText, QString::number(exceptionCode));
    case Kind::EchoContradictsSetting:
        return Ctranslationcontroller::GetString(echoSeen ? TextId::EchoSeenThoughSetOff
                                                          : TextId::NoEchoThoughSetOn);
    }
    return QString();
}

QString CommunicationFailure::LateAnswerText(const ModbusRTUPort::LateAnswer& late) {
    return TextPlaces::Fill(Ctranslationcontroller::GetString(TextId::SlaveAnsweredLate),
                            {{QStringLiteral("[PARAM]"), QString::number(late.slave)},
                             {QStringLiteral("[VALUE]"), QString::number(late.turnaroundMs)},
                             {QStringLiteral("[TIMEOUT]"), QString::number(late.timeoutMs)}});
}
