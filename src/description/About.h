/*
 * Holds three texts, the product name, the comercial name and the description, set at construction
 * and read only through getters.
 */
#pragma once

#include <QString>

class About {
public:
    About() = default;
    /* The arguments are taken by value and moved in. */
    About(QString productName, QString comercialName, QString description)
        : productName(std::move(productName)), comercialName(std::move(comercialName)),
          description(std::move(description)) {}

    [[nodiscard]] const QString& GetProductName() const { return productName; }
    [[nodiscard]] const QString& GetComercialName() const { return comercialName; }
    [[nodiscard]] const QString& GetDescription() const { return description; }

private:
    QString productName;
    QString comercialName;
    QString description;
};
