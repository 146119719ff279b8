#pragma once

#include <QString>

// How the raw number is turned into text: SourceType names the raw type, TargetType the
// shown form ("int", "hexa", "bin", "BCD1", ...).
class TypeConversion {
public:
    TypeConversion() = default;
    TypeConversion(QString sourceType, QString targetType)
        : sourceType(std::move(sourceType)), targetType(std::move(targetType)) {}

    [[nodiscard]] const QString& GetSourceType() const { return sourceType; }
    [[nodiscard]] const QString& GetTargetType() const { return targetType; }

private:
    QString sourceType;
    QString targetType;
};
