/*
 * Keeps one process-wide prompt in a function object: Install replaces it, Uninstall clears it,
 * and Ask answers false while none is set.
 */
#include "logic/WriteConfirmation.h"

namespace {

WriteConfirmation::Prompt installedPrompt;

} // namespace

namespace WriteConfirmation {

void Install(Prompt prompt) {
    installedPrompt = std::move(prompt);
}

void Uninstall() {
    installedPrompt = nullptr;
}

bool IsInstalled() {
    return static_cast<bool>(installedPrompt);
}

bool Ask(const QString& message) {
    return installedPrompt ? installedPrompt(message) : false;
}

} // namespace WriteConfirmation
