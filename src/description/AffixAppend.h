#pragma once

#include <QString>

// Text put before and after the shown value, for example a unit.
class AffixAppend {
public:
    AffixAppend() = default;
    AffixAppend(QString prefix, QString suffix)
        : prefix(std::move(prefix)), suffix(std::move(suffix)) {}

    [[nodiscard]] const QString& GetPrefix() const { return prefix; }
    [[nodiscard]] const QString& GetSuffix() const { return suffix; }

private:
    QString prefix;
    QString suffix;
};
