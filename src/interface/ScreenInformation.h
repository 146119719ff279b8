#pragma once

#include <QString>

// The texts naming one screen of a category; ExpandedName is what the user sees.
class ScreenInformation {
public:
    ScreenInformation() = default;
    ScreenInformation(QString uniqueIdentifier, QString expandedName, QString description)
        : uniqueIdentifier(std::move(uniqueIdentifier)), expandedName(std::move(expandedName)),
          description(std::move(description)) {}

    [[nodiscard]] const QString& GetUniqueIdentifier() const { return uniqueIdentifier; }
    [[nodiscard]] const QString& GetExpandedName() const { return expandedName; }
    [[nodiscard]] const QString& GetDescription() const { return description; }

private:
    QString uniqueIdentifier;
    QString expandedName;
    QString description;
};
