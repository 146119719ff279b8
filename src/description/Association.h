#pragma once

#include <QString>

// One entry of an enumeration: the value Value is shown as Representation.
class Association {
public:
    Association() = default;
    Association(QString value, QString representation)
        : value(std::move(value)), representation(std::move(representation)) {}

    [[nodiscard]] const QString& GetValue() const { return value; }
    [[nodiscard]] const QString& GetRepresentation() const { return representation; }

private:
    QString value;
    QString representation;
};
