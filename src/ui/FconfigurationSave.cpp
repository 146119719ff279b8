/*
 * Runs the save step, telling it whether the current screen has any registers.
 */
#include "ui/ConfigurationFiles.h"
#include "ui/CurrentScreen.h"
#include "ui/Fconfiguration.h"

void TFrameConfiguration::SaveStep() {
    ConfigurationFiles::SaveStep(this, CurrentScreen::Has() &&
                                           !CurrentScreen::Get().GetRegisters().empty());
}
