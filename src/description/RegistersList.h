#pragma once

#include "description/ClearCachedRegisterValues.h"

#include <QString>
#include <vector>

// After the write, the cached values of these registers (by UniqueIdentifier) are discarded.
class RegistersList : public ClearCachedRegisterValues {
public:
    RegistersList() = default;
    explicit RegistersList(std::vector<QString> identifiers)
        : identifiers(std::move(identifiers)) {}
    [[nodiscard]] const std::vector<QString>& GetIdentifiers() const { return identifiers; }

private:
    std::vector<QString> identifiers;
};
