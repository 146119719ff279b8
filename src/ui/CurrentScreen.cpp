/*
 * Keeps one InterfaceScreen and a flag telling whether one has been set, as state shared by the
 * whole program. Set copies a screen in and raises the flag, Is compares a screen with the stored
 * one, and ResetForTests clears both; the reset is registered with ProcessState while statics are
 * initialized.
 */
#include "ui/CurrentScreen.h"

#include "foundation/ProcessState.h"

namespace {
bool present = false;
InterfaceScreen current;
} // namespace

namespace CurrentScreen {

bool Has() {
    return present;
}

const InterfaceScreen& Get() {
    return current;
}

void Set(const InterfaceScreen& screen) {
    current = screen;
    present = true;
}

bool Is(const InterfaceScreen& screen) {
    // With no screen set, nothing is the current screen, not even an empty one.
    if (!present)
        return false;
    const ScreenInformation& a = current.GetInformation();
    const ScreenInformation& b = screen.GetInformation();
    // Only the unique identifier, expanded name, description and register list are compared; other
    // parts of the screen information play no part.
    return a.GetUniqueIdentifier() == b.GetUniqueIdentifier() &&
           a.GetExpandedName() == b.GetExpandedName() && a.GetDescription() == b.GetDescription() &&
           current.GetRegisters() == screen.GetRegisters();
}

void ResetForTests() {
    present = false;
    current = InterfaceScreen();
}

} // namespace CurrentScreen

namespace {
// The value is never read; holding it makes the registration run at start.
const bool resetInstalled = ProcessState::AddResetForTests(&CurrentScreen::ResetForTests);
} // namespace
