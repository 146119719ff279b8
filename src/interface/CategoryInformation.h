#pragma once

#include <QString>

// The texts naming one category of the configuration page; ExpandedName is what the user sees.
class CategoryInformation {
public:
    CategoryInformation() = default;
    CategoryInformation(QString uniqueIdentifier, QString expandedName, QString description)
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
