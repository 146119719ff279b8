#pragma once

#include <QString>

// One entry of an enumeration: the value Value is shown as Representation.
class Association {
public:
    Association() = default;
    Association(QString value, QString representation)
        : value(std::move(value)), representation(std::move(representation)) {}

    const QString& GetValue() const { return value; }
    const QString& GetRepresentation() const { return representation; }

private:
    QString value;
    QString representation;
};
