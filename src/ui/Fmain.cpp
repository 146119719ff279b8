#include "ui/Fmain.h"

#include "communication/BatchRecord.h"
#include "communication/Cbatchcontroller.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "interface/Cdescriptionscontroller.h"
#include "offline/OfflineConfiguration.h"
#include "ui/ConfigurationFiles.h"
#include "ui/Dabout.h"
#include "ui/Dcommunication.h"
#include "ui/Dgenericdialog.h"
#include "ui/Doptions.h"
#include "ui/ErrorReport.h"
#include "ui/Fbatch.h"
#include "ui/Fconfiguration.h"
#include "ui/Fcontainerfeatures.h"
#include "ui/Ffeatures.h"
#include "ui/FirstError.h"
#include "ui/Fsearch.h"
#include "ui/Fstart.h"
#include "ui/Pictures.h"
#include "ui/ProgramIdentity.h"
#include "ui/UserPrompts.h"
#include "ui/WindowLogSink.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <utility>

#include "foundation/TextId.h"
#include "logic/WriteConfirmation.h"

namespace {

// The register logic asks the user through the generic dialog before a write that a rule
// wants confirmed.
void InstallWriteConfirmation() {
    WriteConfirmation::Install(&TDialog::ConfirmBeforeWrite);
}

const QSize DesignClientSize(784, 562);
const QSize StartPageSize(760, 469);

// SettingsNotSaved followed by the file's path (the path alone where a language file lacks the
// text), and why on a line of its own when that is known.
QString SettingsNotSavedText(const QString& why) {
    const QString path = ApplicationFolder::Sub(QStringLiteral("default.ini"));
    const QString text = Ctranslationcontroller::GetString(TextId::SettingsNotSaved);
    const QString first = text.isEmpty() ? path : text + QLatin1Char(' ') + path;
    return why.isEmpty() ? first : first + QLatin1Char('\n') + why;
}

std::uint16_t CurrentDeviceIdentifier() {
    return Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier();
}

} // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(ProgramIdentity::Title());
    setWindowIcon(QIcon(Pictures::Logo(64)));
    PanelFrame = new QWidget(this);
    PanelFrame->setObjectName(QStringLiteral("PanelFrame"));
    auto* layout = new QVBoxLayout(PanelFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(PanelFrame);
    resize(DesignClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TFormMain::~TFormMain() {
    if (logSink && Clogcontroller::Sink() == logSink.get())
        Clogcontroller::SetSink(nullptr);
}

void TFormMain::FormCreate() {
    logSink = std::make_unique<WindowLogSink>(*this);
    Clogcontroller::SetSink(logSink.get());
    InstallWriteConfirmation();
    // A malformed file stops the sequence; the window opens all the same, with empty texts or
    // an empty catalogue.
    try {
        Cconfigurationcontroller::LoadSettings();
        Ctranslationcontroller::LoadLanguageFiles();
        Cdescriptionscontroller::BuildCatalogue();
    } catch (const std::exception& error) {
        UserPrompts::ShowError(nullptr, QString::fromUtf8(error.what()));
    }
}

TFramePage* TFormMain::CurrentPage() const {
    return currentPage.data();
}

TFrameStart* TFormMain::StartPage() const {
    return startPage.data();
}

TContainerFeatures* TFormMain::Container() const {
    return container.data();
}

TFrameFeatures* TFormMain::FeaturesBar() const {
    return container ? container->Bar() : nullptr;
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (started)
        return;
    started = true;
    ShowStartPage();
}

bool TFormMain::DeferWhileBusy(std::function<void()> request) {
    if (!currentPage || !currentPage->IsBusy())
        return false;
    deferredRequest = std::move(request);
    return true;
}

void TFormMain::CurrentPageBusyChanged(bool busy) {
    if (busy || !deferredRequest)
        return;
    // Run it once the page's operation has returned to the event loop.
    QTimer::singleShot(0, this, [this] {
        if (!deferredRequest || (currentPage && currentPage->IsBusy()))
            return;
        auto request = std::move(deferredRequest);
        deferredRequest = nullptr;
        ErrorReport::AtSlot(this, request);
    });
}

void TFormMain::LeavePage() {
    if (!currentPage)
        return;
    // A leaving step that fails (a pending write or a save whose rules cannot be evaluated) is
    // shown, and the page is left all the same, as after a refused value or a failed read; so
    // the window can always switch pages and close, and its settings are saved.
    try {
        currentPage->LeavePage();
    } catch (...) {
        ErrorReport::ShowCurrent(this);
    }
    // A file worked on offline is closed with its page: the next page talks to the line.
    if (OfflineConfiguration::IsOpen()) {
        OfflineConfiguration::Close();
        setWindowTitle(ProgramIdentity::Title());
    }
}

void TFormMain::StopMonitoring() {
    if (currentPage)
        currentPage->StopMonitoring();
}

void TFormMain::ReplaceFrameContent(QWidget* content) {
    if (frameContent) {
        // The old page may be the sender of the click that brought us here: let it finish.
        frameContent->hide();
        PanelFrame->layout()->removeWidget(frameContent);
        frameContent->deleteLater();
    }
    frameContent = content;
    PanelFrame->layout()->addWidget(content);
    content->show();
}

void TFormMain::ShowStartPage() {
    if (DeferWhileBusy([this] { ShowStartPage(); }))
        return;
    LeavePage();
    StopMonitoring();
    SetCurrentPage(nullptr);
    container = nullptr;
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    setFixedSize(StartPageSize);
    setWindowTitle(ProgramIdentity::Title());
    auto* page = new TFrameStart(PanelFrame);
    page->TranslateCaptions();
    connect(page, &TFrameStart::CommunicationRequested, this,
            [this] { ErrorReport::AtSlot(this, [this] { ShowConnectionDialog(); }); });
    connect(page, &TFrameStart::ConfigureRequested, this,
            [this] { ErrorReport::AtSlot(this, [this] { ShowSearchPage(); }); });
    connect(page, &TFrameStart::BatchRequested, this,
            [this] { ErrorReport::AtSlot(this, [this] { BatchCommand(); }); });
    connect(page, &TFrameStart::OfflineRequested, this,
            [this] { ErrorReport::AtSlot(this, [this] { ShowOfflineConfigurationPage(); }); });
    ReplaceFrameContent(page);
    startPage = page;
}

bool TFormMain::RefuseWithoutPort() {
    if (!Cconfigurationcontroller::GetConnectionSettings().portName.isEmpty())
        return false;
    UserPrompts::ShowMessage(this, Ctranslationcontroller::GetString(TextId::NoSerialPortChosen));
    return true;
}

void TFormMain::PutPage(TFramePage* page) {
    auto* newContainer = new TContainerFeatures(PanelFrame);
    newContainer->SetPage(page);
    ConnectFeatureButtons(*newContainer->Bar());
    connect(page, &TFramePage::BusyChanged, this, &TFormMain::CurrentPageBusyChanged);
    connect(page, &TFramePage::DeviceChanged, this, &TFormMain::UpdateFeatureButtons);
    ReplaceFrameContent(newContainer);
    startPage = nullptr;
    container = newContainer;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Coming from the smaller start page, the window opens at its design size or larger. No
    // page is current while it grows: the size change is not one of the user's.
    SetCurrentPage(nullptr);
    if (!isMaximized() && !isFullScreen() &&
        (width() < DesignClientSize.width() || height() < DesignClientSize.height()))
        resize(size().expandedTo(DesignClientSize));
    SetCurrentPage(page);
}

void TFormMain::ConnectFeatureButtons(const TFrameFeatures& bar) {
    using Command = TFrameFeatures::Command;
    connect(&bar, &TFrameFeatures::OfflineRequested, this,
            [this] { ErrorReport::AtSlot(this, [this] { ShowOfflineConfigurationPage(); }); });
    connect(&bar, &TFrameFeatures::CommandClicked, this, [this](Command clicked) {
        static const std::pair<Command, void (TFormMain::*)()> commands[] = {
            {Command::Start, &TFormMain::ShowStartPage},
            {Command::Communication, &TFormMain::ShowConnectionDialog},
            {Command::Options, &TFormMain::ShowOptionsDialog},
            {Command::Search, &TFormMain::ShowSearchPage},
            {Command::Configurate, &TFormMain::ShowConfigurationPage},
            {Command::Write, &TFormMain::WriteCommand},
            {Command::Batch, &TFormMain::BatchCommand},
            {Command::About, &TFormMain::ShowAboutDialog},
        };
        for (const auto& entry : commands)
            if (entry.first == clicked) {
                void (TFormMain::*run)() = entry.second;
                ErrorReport::AtSlot(this, [this, run] { (this->*run)(); });
            }
    });
}

void TFormMain::SetCurrentPage(TFramePage* page) {
    if (currentPage)
        currentPage->SetCurrent(false);
    currentPage = page;
    if (page)
        page->SetCurrent(true);
}

void TFormMain::ShowSearchPage() {
    if (DeferWhileBusy([this] { ShowSearchPage(); }))
        return;
    LeavePage();
    if (RefuseWithoutPort())
        return;
    StopMonitoring();
    auto* page = new TFrameSearch(nullptr);
    if (CurrentDeviceIdentifier() != 0)
        page->EnterDeviceView();
    else
        page->EnterSearchView();
    PutPage(page);
    UpdateFeatureButtons();
    TranslateCurrentPage();
}

void TFormMain::ShowConfigurationPage() {
    if (DeferWhileBusy([this] { ShowConfigurationPage(); }))
        return;
    // Checked when the switch runs, not when it was asked for: a request that waited for a
    // search finds the device that search left, none when it failed.
    if (CurrentDeviceIdentifier() == 0) {
        UpdateFeatureButtons();
        return;
    }
    LeavePage();
    StopMonitoring();
    auto* page = new TFrameConfiguration(nullptr);
    PutPage(page);
    const InterfaceStructure structure =
        Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice());
    container->Bar()->SetCommandEnabled(TFrameFeatures::Command::Write, true);
    // The page is built whole even when its first screen cannot be shown; the first error is
    // shown once it is.
    FirstError failure;
    failure.Run([&] { page->BuildCategories(structure); });
    page->StartMonitoring(structure);
    if (isMaximized())
        page->ApplyPanelSizes(true);
    UpdateFeatureButtons();
    failure.Run([this] { TranslateCurrentPage(); });
    failure.Rethrow();
}

void TFormMain::ShowBatchPage() {
    if (DeferWhileBusy([this] { ShowBatchPage(); }))
        return;
    if (CurrentDeviceIdentifier() == 0) {
        UpdateFeatureButtons();
        return;
    }
    LeavePage();
    if (RefuseWithoutPort())
        return;
    StopMonitoring();
    const auto configuration = ConfigurationFiles::LoadConfiguration(this);
    if (!configuration)
        return;
    // The batch list is made before the page replaces the one shown: a file for which it
    // cannot be made (a condition that cannot be evaluated) is refused, as one of another
    // device is, rather than shown with a list that would write the address alone.
    Cbatchcontroller::LoadBatch(configuration->registers, configuration->values);
    auto* page = new TFrameBatch(nullptr);
    page->SetRecordFile(BatchRecord::PathFor(configuration->path));
    page->SetBatchFile(configuration->path);
    connect(page, &TFrameBatch::OfflineReviewRequested, this, [this](const QString& path) {
        ErrorReport::AtSlot(this, [this, path] { OpenOfflineConfiguration(path); });
    });
    PutPage(page);
    // Built whole even when a register of the file cannot be shown; the error follows.
    FirstError failure;
    failure.Run([&] { page->ShowBatch(configuration->registers); });
    if (isMaximized())
        page->ApplyPanelSizes(true);
    UpdateFeatureButtons();
    failure.Run([this] { TranslateCurrentPage(); });
    failure.Rethrow();
}

void TFormMain::UpdateFeatureButtons() {
    if (!currentPage || !container)
        return;
    const bool deviceKnown = CurrentDeviceIdentifier() != 0;
    const TFramePage::Kind kind = currentPage->PageKind();
    using Command = TFrameFeatures::Command;
    TFrameFeatures* bar = container->Bar();
    // A file open offline has no line: what needs one waits until its page is left.
    const bool offline = OfflineConfiguration::IsOpen();
    bar->SetCommandEnabled(Command::Configurate, deviceKnown && !offline);
    bar->SetCommandEnabled(Command::Batch, deviceKnown && !offline);
    bar->SetCommandEnabled(Command::Write, kind == TFramePage::Kind::Configuration ||
                                               kind == TFramePage::Kind::Batch);
    for (Command command : {Command::Start, Command::Search, Command::Options, Command::About})
        bar->SetCommandEnabled(command, true);
    bar->SetCommandEnabled(Command::Communication, !offline);
}

void TFormMain::TranslateCurrentPage() {
    if (!currentPage || !container)
        return;
    container->Bar()->TranslateCaptions();
    ShowOfflineTitle();
    currentPage->TranslateCaptions();
}

void TFormMain::ShowConnectionDialog() {
    TFormConnectionParameters dialog(this);
    UserPrompts::Exec(dialog);
}

void TFormMain::ShowOptionsDialog() {
    {
        TFormOptions dialog(this);
        UserPrompts::Exec(dialog);
    }
    TranslateCurrentPage();
}

void TFormMain::ShowAboutDialog() {
    TDialogAbout dialog(this);
    UserPrompts::Exec(dialog);
}

void TFormMain::WriteCommand() {
    if (currentPage && (currentPage->PageKind() == TFramePage::Kind::Configuration ||
                        currentPage->PageKind() == TFramePage::Kind::Batch))
        currentPage->WriteCommand();
}

void TFormMain::BatchCommand() {
    if (DeferWhileBusy([this] { BatchCommand(); }))
        return;
    // Decided when it runs: a request that waited for a search sees that search's outcome.
    if (CurrentDeviceIdentifier() != 0)
        ShowBatchPage();
    else
        ShowSearchPage();
}

void TFormMain::QueueSearchPageRebuild() {
    if (searchRebuildQueued)
        return;
    searchRebuildQueued = true;
    // Dragging the border sends a stream of size events: rebuild once they have been handled.
    QTimer::singleShot(0, this, [this] {
        searchRebuildQueued = false;
        if (currentPage && currentPage->PageKind() == TFramePage::Kind::Search)
            ErrorReport::AtSlot(this, [this] { ShowSearchPage(); });
    });
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!currentPage || isMinimized() || !event->oldSize().isValid() ||
        event->oldSize() == event->size())
        return;
    if (currentPage->PageKind() == TFramePage::Kind::Search)
        QueueSearchPageRebuild();
    else
        currentPage->ApplyPanelSizes(isMaximized());
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (DeferWhileBusy([this] { close(); })) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TFormMain::FormClose() {
    LeavePage();
    StopMonitoring();
    QString why;
    if (!Cconfigurationcontroller::SaveSettings(&why))
        UserPrompts::ShowError(this, SettingsNotSavedText(why));
}
