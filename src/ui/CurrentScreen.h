#pragma once

#include "interface/InterfaceScreen.h"

// The screen whose registers the configuration page shows. One value for the whole program:
// none at start, set whenever the categories are built and when the user picks a screen, never
// reset to none, so it outlives the page that set it.
namespace CurrentScreen {

bool Has();
// The current screen; an empty screen when there is none.
const InterfaceScreen& Get();
void Set(const InterfaceScreen& screen);
// Whether the screen is the current one (same texts and the same registers).
bool Is(const InterfaceScreen& screen);

void ResetForTests();

} // namespace CurrentScreen
