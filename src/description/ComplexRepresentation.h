#pragma once

#include <memory>

// Optional mapping of the converted text; an object of exactly this class maps nothing.
class ComplexRepresentation {
public:
    ComplexRepresentation() = default;
    virtual ~ComplexRepresentation() = default;
};

using ComplexRepresentationPtr = std::shared_ptr<const ComplexRepresentation>;
