/*
 * Maps a read or write result code to the text id the pages show, and builds the translated
 * message with the communication controller's last failure reason after it. On a network port the
 * port wording of the messages becomes connection wording.
 */
#include "communication/ResultCodeTexts.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/NetworkAddress.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

namespace ResultCodeTexts {

using Ccommunicationcontroller::ResultCode;

StringsList::String MessageFor(ResultCode code) {
    switch (code) {
    case ResultCode::Success:
        return StringsList::NoText;
    case ResultCode::PortNotOpened:
        return TextId::PortNotOpened;
    case ResultCode::PortNotClosed:
        return TextId::PortNotClosed;
    case ResultCode::RegisterNotRead:
        return TextId::RegisterNotRead;
    case ResultCode::RegisterNotWritten:
        return TextId::RegisterNotWritten;
    }
    return StringsList::NoText;
}

// For example, PortNotOpened on a network name gives ConnectionNotMade. Other codes, and any code
// on a serial port name, fall back to the one-argument mapping.
StringsList::String MessageFor(ResultCode code, const QString& portName) {
    if (NetworkAddress::IsNetworkName(portName)) {
        if (code == ResultCode::PortNotOpened)
            return TextId::ConnectionNotMade;
        if (code == ResultCode::PortNotClosed)
            return TextId::ConnectionNotClosed;
    }
    return MessageFor(code);
}

QString Explained(ResultCode code) {
    QString message = Ctranslationcontroller::GetString(
        MessageFor(code, Ccommunicationcontroller::LastFailure().port));
    const QString reason = Ccommunicationcontroller::LastFailureText();
    if (reason.isEmpty())
        return message;
    // Either part may be empty. The space is put between them only when both have text.
    return message.isEmpty() ? reason : message + QLatin1Char(' ') + reason;
}

} // namespace ResultCodeTexts
