#include "ui/Fconfiguration.h"

// Saving the device's configuration to a file when the page is left (AUTOSAVE) comes with
// saved configuration files; until then leaving the page saves nothing.
void TFrameConfiguration::SaveStep() {}
