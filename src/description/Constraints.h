#pragma once

#include "description/Access.h"
#include "description/Range.h"

// The default holds five plain statements (no conditions at all); the readers use other
// defaults when a description leaves the element out.
class Constraints {
public:
    Constraints() = default;
    Constraints(Access access, Range range) : access(std::move(access)), range(std::move(range)) {}

    [[nodiscard]] const Access& GetAccess() const { return access; }
    [[nodiscard]] const Range& GetRange() const { return range; }

private:
    Access access;
    Range range;
};
