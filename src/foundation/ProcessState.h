#pragma once

#include <functional>

// Test support for the process-wide modules: each module with state of its own installs its
// reset here when the program starts, so one call brings every module linked into a test
// program back to its state at process start, and a new module cannot be forgotten by a
// fixture.
namespace ProcessState {

// Installs a module's reset. Returns true, so that a module can install it from the
// initialiser of a namespace-scope constant.
bool AddResetForTests(std::function<void()> reset);

} // namespace ProcessState

// Runs every installed reset: settings, texts, catalogue, value store, the link's memory of the
// lines, the batch list and whatever else installed one. The order does not matter: each reset
// touches only its own module.
void ResetProcessStateForTests();
