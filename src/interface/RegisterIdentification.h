#pragma once

#include <QString>
#include <vector>

// Names one register of a device description by its UniqueIdentifier. An ordered list of
// these is the register list that pages, register logic and communication pass around.
class RegisterIdentification {
public:
    RegisterIdentification() = default;
    explicit RegisterIdentification(QString uniqueIdentifier)
        : uniqueIdentifier(std::move(uniqueIdentifier)) {}

    [[nodiscard]] const QString& GetUniqueIdentifier() const { return uniqueIdentifier; }

    bool operator==(const RegisterIdentification& other) const {
        return uniqueIdentifier == other.uniqueIdentifier;
    }
    bool operator!=(const RegisterIdentification& other) const { return !(*this == other); }

private:
    QString uniqueIdentifier;
};

using RegisterIdentifications = std::vector<RegisterIdentification>;
