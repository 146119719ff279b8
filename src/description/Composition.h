#pragma once

#include "description/Concatenation.h"

#include <memory>
#include <vector>

// The parts of a virtual register, in file order; empty means no parts.
class Composition {
public:
    Composition() = default;
    explicit Composition(std::vector<Concatenation> parts) : parts(std::move(parts)) {}
    [[nodiscard]] const std::vector<Concatenation>& GetParts() const { return parts; }

private:
    std::vector<Concatenation> parts;
};

using CompositionPtr = std::shared_ptr<const Composition>;
