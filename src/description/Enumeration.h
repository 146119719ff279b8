/*
 * Represents a value as a list of Association entries, kept in the order given; the default has
 * none.
 */
#pragma once

#include "description/Association.h"
#include "description/ComplexRepresentation.h"

#include <vector>

class Enumeration : public ComplexRepresentation {
public:
    Enumeration() = default;
    explicit Enumeration(std::vector<Association> associations)
        : associations(std::move(associations)) {}
    [[nodiscard]] const std::vector<Association>& GetAssociations() const { return associations; }

private:
    std::vector<Association> associations;
};
