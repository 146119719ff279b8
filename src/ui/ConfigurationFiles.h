#pragma once

#include "communication/Cconfigurationfilecontroller.h"

#include <optional>

class QWidget;

// The window's side of saved configuration files: the file dialogs, the questions and the
// messages around the steps of Cconfigurationfilecontroller.
namespace ConfigurationFiles {

// The save-file dialog's filter. File names are case-sensitive here, so both spellings of
// the extension are listed: a filter of "*.CFG" alone would hide the files this program saves.
QString SaveFilter();

// Run when the configuration page is left, after its pending changes: with AUTOSAVE 0 the
// save dialog is offered at once, with 1 after a yes/no question; other values save nothing.
// Nothing either when the page shows no screen or a screen without registers, or when no
// device is identified.
void SaveStep(QWidget* owner, bool screenHasRegisters);

// The save dialog, then the file written from a fresh read of every register of the list.
// Each outcome is reported on the configuration page's log and in a message box.
void SaveConfiguration(QWidget* owner, const RegisterIdentifications& list);
// The same without the dialog, to path; true when the file was written.
bool SaveConfigurationTo(QWidget* owner, const QString& path, const RegisterIdentifications& list);

// The open-file dialog and the identification checks: a file of another device is refused
// (FileOfAnotherDevice), one of another description version needs the user's OK
// (AskFileOfAnotherVersion). Nothing when the dialog is cancelled or the file refused.
std::optional<Cconfigurationfilecontroller::SavedConfiguration> LoadConfiguration(QWidget* owner);

} // namespace ConfigurationFiles
