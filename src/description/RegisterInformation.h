#pragma once

#include <QString>

// The names of a register. UniqueIdentifier is the key by which registers refer to each
// other and by which values are stored.
class RegisterInformation {
public:
    RegisterInformation() = default;
    RegisterInformation(QString uniqueIdentifier, QString mnemonic, QString expandedName,
                        QString description)
        : uniqueIdentifier(std::move(uniqueIdentifier)), mnemonic(std::move(mnemonic)),
          expandedName(std::move(expandedName)), description(std::move(description)) {}
    virtual ~RegisterInformation() = default;

    [[nodiscard]] const QString& GetUniqueIdentifier() const { return uniqueIdentifier; }
    [[nodiscard]] const QString& GetMnemonic() const { return mnemonic; }
    [[nodiscard]] const QString& GetExpandedName() const { return expandedName; }
    [[nodiscard]] const QString& GetDescription() const { return description; }

private:
    QString uniqueIdentifier;
    QString mnemonic;
    QString expandedName;
    QString description;
};
