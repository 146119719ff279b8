/*
 * Compares the password the settings present with the 16-bit word the device holds, reads that
 * word for the check before a write, and recognises the register that carries the password so it
 * can be masked.
 */
#include "communication/DevicePassword.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"

namespace DevicePassword {

bool Matches(const QString& presented, qint16 deviceWord) {
    // The exact decimal text of the word matches first, as "-5" for -5.
    if (presented == QString::number(deviceWord))
        return true;
    bool isNumber = false;
    // Otherwise any decimal in -32768..65535 matches when its low 16 bits equal the word's, so
    // 40000 and the read-back -25536 both give 0x9C40.
    const qlonglong number = presented.toLongLong(&isNumber, 10);
    return isNumber && number >= -32768 && number <= 65535 &&
           static_cast<quint16>(number) == static_cast<quint16>(deviceWord);
}

Check AgainstDevice() {
    const auto word = Ccommunicationcontroller::TryReadDevicePassword();
    // A word that cannot be read gives NotRead, never Differs.
    if (!word)
        return Check::NotRead;
    return Matches(Cconfigurationcontroller::GetDevicePassword(), *word) ? Check::Matches
                                                                         : Check::Differs;
}

bool IsPasswordRegister(const QString& identifier) {
    const QString name = Cconfigurationcontroller::GetCurrentDevice()
                             .GetRegisters()
                             .GetProtection()
                             .GetPersonalization();
    // An empty Personalization name matches no identifier, not even an empty one.
    return !name.isEmpty() && identifier == name;
}

QString Masked() {
    return QStringLiteral("****");
}

} // namespace DevicePassword
