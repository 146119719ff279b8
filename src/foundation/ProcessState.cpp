#include "foundation/ProcessState.h"

#include <vector>

namespace {

// A function-local static: resets are installed during static initialisation of other
// translation units.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

namespace ProcessState {

bool AddResetForTests(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

} // namespace ProcessState

void ResetProcessStateForTests() {
    for (const auto& reset : Resets())
        reset();
}
