/*
 * Opens a saved configuration file without a device and shows it on the configuration page.
 * ShowOfflineConfigurationPage asks for the file and passes the chosen path to
 * OpenOfflineConfiguration. That method leaves the current page, opens the file, builds the page
 * and then titles the window after the file. Both methods return at once when DeferWhileBusy takes
 * a call that repeats them.
 */
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "interface/Cdescriptionscontroller.h"
#include "offline/OfflineConfiguration.h"
#include "ui/ConfigurationFiles.h"
#include "ui/Fconfiguration.h"
#include "ui/Fcontainerfeatures.h"
#include "ui/Ffeatures.h"
#include "ui/FirstError.h"
#include "ui/Fmain.h"
#include "ui/ProgramIdentity.h"
#include "ui/UserPrompts.h"

#include <QFileInfo>

void TFormMain::ShowOfflineConfigurationPage() {
    // When DeferWhileBusy accepts the lambda, this call ends here and the file dialog is not shown
    // now; the lambda repeats the whole call.
    if (DeferWhileBusy([this] { ShowOfflineConfigurationPage(); }))
        return;
    const QString path =
        UserPrompts::OpenFileName(this, QStringLiteral("cfg"), ConfigurationFiles::SaveFilter());
    if (!path.isEmpty())
        OpenOfflineConfiguration(path);
}

void TFormMain::OpenOfflineConfiguration(const QString& path) {
    using Ctranslationcontroller::GetString;
    // The path is captured by value, so the repeated call still has it after this one has
    // returned.
    if (DeferWhileBusy([this, path] { OpenOfflineConfiguration(path); }))
        return;
    // The page shown is left first (its pending changes, a file open offline before).
    LeavePage();
    // Stopped before the file opens, as the page the timer belongs to is about to be replaced.
    StopMonitoring();
    const OfflineConfiguration::OpenResult opened = OfflineConfiguration::Open(path);
    // A refused file gets no page. The old page was already left, so the buttons are brought in
    // line with that state, and the reason is shown as Open gave it.
    if (opened.outcome == OfflineConfiguration::Outcome::Refused) {
        UserPrompts::ShowMessage(this, opened.reason);
        UpdateFeatureButtons();
        return;
    }
    // A file of another version stays open only with the user's consent. Declining closes it
    // again, so no file stays open offline.
    if (opened.outcome == OfflineConfiguration::Outcome::OpenedOtherVersion &&
        !UserPrompts::ConfirmWarning(this, GetString(TextId::AskFileOfAnotherVersion))) {
        OfflineConfiguration::Close();
        UpdateFeatureButtons();
        return;
    }
    auto* page = new TFrameConfiguration(nullptr);
    PutPage(page);
    page->ShowOffline(OfflineConfiguration::Path());
    const InterfaceStructure structure =
        Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice());
    container->Bar()->SetCommandEnabled(TFrameFeatures::Command::Write, true);
    // As the configuration page of a device, without its monitoring: nothing moves in a file.
    FirstError failure;
    // The steps run through failure go on after a failing category build, so panel sizes, buttons,
    // title and captions still follow. Rethrow then passes the failure on at the end.
    failure.Run([&] { page->BuildCategories(structure); });
    if (isMaximized())
        page->ApplyPanelSizes(true);
    UpdateFeatureButtons();
    ShowOfflineTitle();
    failure.Run([this] { TranslateCurrentPage(); });
    failure.Rethrow();
}

// Does nothing while no file is open. [PARAM] becomes the program title, a dash and the file's
// name without folders; for /data/pump.cfg the name part is pump.cfg.
void TFormMain::ShowOfflineTitle() {
    if (!OfflineConfiguration::IsOpen())
        return;
    setWindowTitle(TextPlaces::Fill(
        Ctranslationcontroller::GetString(TextId::OfflineTitle),
        {{QStringLiteral("[PARAM]"), ProgramIdentity::Title() + QStringLiteral(" - ") +
                                         QFileInfo(OfflineConfiguration::Path()).fileName()}}));
}
