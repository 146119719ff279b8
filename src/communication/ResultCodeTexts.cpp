#include "communication/ResultCodeTexts.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

namespace ResultCodeTexts {

StringsList::String MessageFor(int code) {
    // Codes 1 to 8, in order; codes 1, 6, 7 and 8 are not produced today but keep their texts.
    static const StringsList::String texts[] = {
        TextId::CommunicationFailed, TextId::PortNotOpened,      TextId::PortNotClosed,
        TextId::RegisterNotRead,     TextId::RegisterNotWritten, TextId::UnknownCommunicationError,
        TextId::RegisterNotRead,     TextId::RegisterNotWritten};
    if (code < 1 || code > 8)
        return StringsList::NoText;
    return texts[code - 1];
}

QString Explained(int code) {
    const QString message = Ctranslationcontroller::GetString(MessageFor(code));
    const QString reason = Ccommunicationcontroller::LastFailureText();
    if (reason.isEmpty())
        return message;
    return message.isEmpty() ? reason : message + QLatin1Char(' ') + reason;
}

} // namespace ResultCodeTexts
