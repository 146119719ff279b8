#pragma once

#include <QString>

// UniqueIdentifiers of the registers through which the device password is presented
// (Autentication, the unlock register) and changed (Personalization).
class ProtectionRegisters {
public:
    ProtectionRegisters() = default;
    ProtectionRegisters(QString autentication, QString personalization)
        : autentication(std::move(autentication)), personalization(std::move(personalization)) {}

    [[nodiscard]] const QString& GetAutentication() const { return autentication; }
    [[nodiscard]] const QString& GetPersonalization() const { return personalization; }

private:
    QString autentication;
    QString personalization;
};
