#pragma once

#include <QString>

class About {
public:
    About() = default;
    About(QString productName, QString comercialName, QString description)
        : productName(std::move(productName)), comercialName(std::move(comercialName)),
          description(std::move(description)) {}

    const QString& GetProductName() const { return productName; }
    const QString& GetComercialName() const { return comercialName; }
    const QString& GetDescription() const { return description; }

private:
    QString productName;
    QString comercialName;
    QString description;
};
