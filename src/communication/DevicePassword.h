#pragma once

#include <QString>
#include <QtGlobal>

// The password check before an explicit write, the same for the window and brevlo-cli.
namespace DevicePassword {

// Whether the password text the program presents stands for the word the device holds. The
// device keeps 16 bits: a password of 32768 or more is read back as a negative number.
bool Matches(const QString& presented, qint16 deviceWord);

enum class Check {
    Matches,
    Differs,
    NotRead, // the device's password could not be read: no answer is no password
};

// Reads the device's password and compares it with the device password of the settings.
Check AgainstDevice();

// Whether identifier names the current description's password register (its Personalization).
// Its value is the password: logs, records and reports show Masked() or nothing instead.
bool IsPasswordRegister(const QString& identifier);
QString Masked();

} // namespace DevicePassword
