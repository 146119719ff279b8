#pragma once

#include "description/Register.h"

#include <vector>

// Every register a reader has read so far in one load, in reading order, across files: the
// registers that a BaseRegister reference can name.
class RegisterPool {
public:
    void Add(RegisterPtr entry) { registers.push_back(std::move(entry)); }
    void Clear() { registers.clear(); }
    // The first pooled register with exactly this UniqueIdentifier; a new blank Register
    // (added nowhere) when there is none.
    [[nodiscard]] RegisterPtr FindPooledRegister(const QString& uniqueIdentifier) const;

private:
    std::vector<RegisterPtr> registers;
};
