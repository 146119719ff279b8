#pragma once

#include <QString>

// One entry of an interface description's optional order list. Stored, not acted upon.
class CategoryOrder {
public:
    CategoryOrder() = default;
    explicit CategoryOrder(QString entry) : entry(std::move(entry)) {}

    [[nodiscard]] const QString& GetEntry() const { return entry; }

private:
    QString entry;
};
