#pragma once

#include <QString>

// The texts naming one category of the configuration page; ExpandedName is what the user sees.
class CategoryInformation {
public:
    CategoryInformation() = default;
    CategoryInformation(QString uniqueIdentifier, QString expandedName, QString description)
        : uniqueIdentifier(std::move(uniqueIdentifier)), expandedName(std::move(expandedName)),
          description(std::move(description)) {}

    const QString& GetUniqueIdentifier() const { return uniqueIdentifier; }
    const QString& GetExpandedName() const { return expandedName; }
    const QString& GetDescription() const { return description; }

private:
    QString uniqueIdentifier;
    QString expandedName;
    QString description;
};
