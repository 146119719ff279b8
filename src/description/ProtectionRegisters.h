#pragma once

#include <QString>

// UniqueIdentifiers of the registers through which the device password is presented
// (Autentication, the unlock register) and changed (Personalization).
class ProtectionRegisters {
public:
    ProtectionRegisters() = default;
    ProtectionRegisters(QString autentication, QString personalization)
        : autentication(std::move(autentication)), personalization(std::move(personalization)) {}

    const QString& GetAutentication() const { return autentication; }
    const QString& GetPersonalization() const { return personalization; }

private:
    QString autentication;
    QString personalization;
};
