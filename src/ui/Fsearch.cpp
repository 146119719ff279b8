#include "ui/Fsearch.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/LineScan.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/ErrorReport.h"
#include "ui/PageBusyScope.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchdevice.h"
#include "ui/Psearchprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int BottomHeight = 120;
constexpr int ReportPauseMs = 100;

// After each progress report: a short pause in which the page repaints and stays responsive,
// then whatever input is still pending.
void PauseAndProcessEvents() {
    QEventLoop pause;
    QTimer::singleShot(ReportPauseMs, &pause, &QEventLoop::quit);
    pause.exec();
    QCoreApplication::processEvents();
}

// The control that started the search stays disabled until it has ended, unless the search
// removed it (the search button goes with the search view).
class ControlDisabledScope {
public:
    explicit ControlDisabledScope(std::function<void(bool)> control) : control(std::move(control)) {
        this->control(false);
    }
    ~ControlDisabledScope() { control(true); }
    ControlDisabledScope(const ControlDisabledScope&) = delete;
    ControlDisabledScope& operator=(const ControlDisabledScope&) = delete;

private:
    std::function<void(bool)> control;
};

// Switches the control through its method while it exists.
template <class Control, class Base>
std::function<void(bool)> SwitchOf(Control* control, void (Base::*setEnabled)(bool)) {
    return [control = QPointer<Control>(control), setEnabled](bool enabled) {
        if (control)
            (control.data()->*setEnabled)(enabled);
    };
}

} // namespace

TFrameSearch::TFrameSearch(QWidget* parent) : TFramePage(Kind::Search, parent) {
    setObjectName(QStringLiteral("FrameSearch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelBody = new QWidget(this);
    PanelBody->setObjectName(QStringLiteral("PanelBody"));
    auto* bodyLayout = new QVBoxLayout(PanelBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelBody, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    // At least its design height; a status of several lines (a scan's summary, a port's
    // reason) takes the room it needs from the body instead of being cut off.
    PanelBottom->setMinimumHeight(BottomHeight);
    auto* bottomLayout = new QVBoxLayout(PanelBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    ContainerProgress1 = new TContainerProgress(PanelBottom);
    bottomLayout->addWidget(ContainerProgress1);
    layout->addWidget(PanelBottom, 0);

    connect(ContainerProgress1, &TContainerProgress::RetryClicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonRetryClick(); }); });
    connect(ContainerProgress1, &TContainerProgress::ScanClicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonScanClick(); }); });
    connect(ContainerProgress1, &TContainerProgress::CancelScanClicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonCancelScanClick(); }); });
}

TFrameSearch::StarterSwitch TFrameSearch::PageStarter() {
    return SwitchOf(this, &QWidget::setEnabled);
}

TContainerSearchButton* TFrameSearch::SearchButtonView() const {
    return qobject_cast<TContainerSearchButton*>(bodyContent.data());
}

TContainerSearchDevice* TFrameSearch::SearchDeviceView() const {
    return qobject_cast<TContainerSearchDevice*>(bodyContent.data());
}

void TFrameSearch::ReplaceBody(QWidget* content) {
    if (bodyContent) {
        // The old view may hold the button whose click brought us here: let it finish first.
        bodyContent->hide();
        PanelBody->layout()->removeWidget(bodyContent);
        bodyContent->deleteLater();
    }
    bodyContent = content;
    PanelBody->layout()->addWidget(content);
    content->show();
}

void TFrameSearch::EnterSearchView() {
    auto* view = new TContainerSearchButton(PanelBody);
    view->SetCaption(Ctranslationcontroller::GetString(TextId::ClickToRecognize));
    connect(view, &TContainerSearchButton::SearchClicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonSearchClick(); }); });
    ReplaceBody(view);
    ContainerProgress1->Clear();
    emit DeviceChanged();
}

void TFrameSearch::EnterDeviceView() {
    auto* view = new TContainerSearchDevice(PanelBody);
    view->ShowDevice(Cconfigurationcontroller::GetCurrentDevice());
    ReplaceBody(view);
    ContainerProgress1->FillBar();
    ContainerProgress1->OfferRetry(Ctranslationcontroller::GetString(TextId::SearchAgain));
    ContainerProgress1->HideScanButtons();
    emit DeviceChanged();
}

void TFrameSearch::ButtonSearchClick() {
    if (TContainerSearchButton* view = SearchButtonView())
        Search(SwitchOf(view, &TContainerSearchButton::SetSearchEnabled));
}

void TFrameSearch::ButtonRetryClick() {
    Restart(SwitchOf(ContainerProgress1, &TContainerProgress::SetRetryEnabled));
}

void TFrameSearch::TranslateCaptions() {
    Restart(PageStarter());
}

void TFrameSearch::Restart(const StarterSwitch& starter) {
    if (IsBusy()) {
        // Only the caption step comes here while a search runs (the buttons are disabled);
        // it is done once the search has ended, so the page shows the language now chosen.
        restartWhenIdle = true;
        return;
    }
    EnterSearchView();
    Search(starter);
}

void TFrameSearch::ReportProgress(StringsList::String text, int position) {
    ContainerProgress1->ShowProgress(Ctranslationcontroller::GetString(text), position);
}

void TFrameSearch::Search(const StarterSwitch& starter) {
    if (IsBusy())
        return;
    QPointer<TFrameSearch> self(this);
    {
        PageBusyScope busy(*this);
        ControlDisabledScope disabled(starter);
        const auto outcome = Ccommunicationcontroller::IdentifyDevice(
            [self](StringsList::String text, int position) {
                if (self)
                    self->ReportProgress(text, position);
                PauseAndProcessEvents();
            },
            ContainerProgress1->MaximumPosition());
        if (!self)
            return;
        if (outcome == Ccommunicationcontroller::IdentificationOutcome::NoCommunication) {
            // What happened on the line (the port, the slave at its rate), under NoCommunication.
            const QString reason = Ccommunicationcontroller::LastFailureText();
            if (!reason.isEmpty())
                ContainerProgress1->SetStatus(ContainerProgress1->Status() + QLatin1Char('\n') +
                                              reason);
            // A scan tries other rates and addresses on the same port: it cannot mend a port
            // that does not open, so the page says so instead of offering it.
            if (Ccommunicationcontroller::LastFailure().IsPortTrouble())
                ContainerProgress1->SetStatus(
                    ContainerProgress1->Status() + QLatin1Char('\n') +
                    Ctranslationcontroller::GetString(ScanCannotHelpText()));
            else
                ContainerProgress1->OfferScan(ScanCaption());
        }
        if (outcome == Ccommunicationcontroller::IdentificationOutcome::Found)
            EnterDeviceView();
        else
            // The current device is empty now: Configurate and Batch must not stay enabled
            // from an earlier search.
            emit DeviceChanged();
    }
    if (restartWhenIdle) {
        restartWhenIdle = false;
        // After what the main window may have queued meanwhile (a page switch wins).
        QTimer::singleShot(0, this, [this] {
            if (IsCurrent())
                ErrorReport::AtSlot(this, [this] { Restart(PageStarter()); });
        });
    }
}
