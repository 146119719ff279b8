/*
 * Connects the window to Cconfigurationfilecontroller around saving and loading configuration
 * files. SaveStep decides from the AUTOSAVE setting whether to offer a save, SaveConfiguration
 * asks for a path, and SaveConfigurationTo writes the file and reports each outcome.
 * LoadConfiguration asks for a file, checks its identification and then its values against the
 * current device, and hands the file's contents back only when both pass. All texts come through
 * GetString, and failures go to the log before they are shown.
 */
#include "ui/ConfigurationFiles.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Dgenericdialog.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

namespace {

namespace Files = Cconfigurationfilecontroller;
using Ctranslationcontroller::GetString;

// Passed to both file dialogs without a leading dot.
const QString Extension = QStringLiteral("cfg");

// Logged first, then shown: the line is in the log while the box waits for the user.
void LogAndShow(QWidget* owner, const QString& text) {
    Clogcontroller::Log(text);
    UserPrompts::ShowMessage(owner, text);
}

} // namespace

namespace ConfigurationFiles {

QString SaveFilter() {
    return QStringLiteral("(*.cfg *.CFG)");
}

void SaveStep(QWidget* owner, bool screenHasRegisters) {
    // Without an identified device there is nothing to save: a file would name device 0 and
    // hold no register.
    const bool deviceIdentified =
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier() != 0;
    if (!screenHasRegisters || !deviceIdentified)
        return;
    const RegisterIdentifications list = Files::AllRegisters();
    // AUTOSAVE 0 saves without asking, 1 asks first, and any other value, such as 2, skips the
    // save.
    switch (Cconfigurationcontroller::GetAutoSave()) {
    case 0:
        SaveConfiguration(owner, list);
        break;
    case 1: {
        TDialog question(owner, 0, 1);
        question.SetTextIds(TextId::FeatureWrite, TextId::AskSaveConfiguration,
                            TextId::ColumnParameter);
        // Any result other than ResultNegative counts as yes.
        if (UserPrompts::Exec(question) != TDialog::ResultNegative)
            SaveConfiguration(owner, list);
        break;
    }
    default:
        break;
    }
}

void SaveConfiguration(QWidget* owner, const RegisterIdentifications& list) {
    const QString path = UserPrompts::SaveFileName(owner, Extension, SaveFilter());
    // An empty path means the dialog gave no file; nothing is written or reported.
    if (!path.isEmpty())
        SaveConfigurationTo(owner, path, list);
}

bool SaveConfigurationTo(QWidget* owner, const QString& path, const RegisterIdentifications& list) {
    const Files::SaveResult outcome = Files::SaveConfiguration(path, list);
    // Only Saved returns true; NotRead and NotWritten break out to the false at the end.
    switch (outcome.outcome) {
    case Files::SaveOutcome::Saved:
        UserPrompts::ShowMessage(owner, GetString(TextId::ConfigurationSavedTo) + outcome.fullPath);
        return true;
    case Files::SaveOutcome::NotRead:
        // The read's code goes to the configuration page's log before the general message is
        // logged and shown.
        RegisterPageSteps::ReportCode(LogPage::Configuration, outcome.readCode);
        LogAndShow(owner, GetString(TextId::ConfigurationNotRead));
        break;
    case Files::SaveOutcome::NotWritten:
        // Why, on a line of its own: a full disk is mended differently from a missing folder.
        LogAndShow(owner,
                   GetString(TextId::ConfigurationNotWritten) + outcome.fullPath +
                       (outcome.reason.isEmpty() ? QString() : QLatin1Char('\n') + outcome.reason));
        break;
    }
    return false;
}

std::optional<Files::SavedConfiguration> LoadConfiguration(QWidget* owner) {
    const QString path = UserPrompts::OpenFileName(owner, Extension, QString());
    if (path.isEmpty())
        return std::nullopt;
    Files::SavedConfiguration saved = Files::ReadConfiguration(path);
    // The file's identification is compared with that of the device identified now.
    switch (Files::CheckIdentification(
        saved.identification, Cconfigurationcontroller::GetCurrentDevice().GetIdentification())) {
    case Files::Fit::OtherDevice:
        UserPrompts::ShowMessage(owner, GetString(TextId::FileOfAnotherDevice));
        return std::nullopt;
    case Files::Fit::OtherVersion:
        if (!UserPrompts::ConfirmWarning(owner, GetString(TextId::AskFileOfAnotherVersion)))
            return std::nullopt;
        break;
    case Files::Fit::Fits:
        break;
    }
    // Runs after the identification check, so a file of another version that the user accepted has
    // its values checked too.
    const QString problem =
        Files::ValueProblem(saved, Cconfigurationcontroller::GetCurrentDevice());
    if (!problem.isEmpty()) {
        UserPrompts::ShowError(owner, problem);
        return std::nullopt;
    }
    return saved;
}

} // namespace ConfigurationFiles
