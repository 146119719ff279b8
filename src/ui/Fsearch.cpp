#include "ui/Fsearch.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/ErrorReport.h"
#include "ui/PageBusyScope.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchdevice.h"
#include "ui/Psearchprogress.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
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
    explicit ControlDisabledScope(QWidget* control) : control(control) {
        control->setEnabled(false);
    }
    ~ControlDisabledScope() {
        if (control)
            control->setEnabled(true);
    }
    ControlDisabledScope(const ControlDisabledScope&) = delete;
    ControlDisabledScope& operator=(const ControlDisabledScope&) = delete;

private:
    QPointer<QWidget> control;
};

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
    PanelBottom->setFixedHeight(BottomHeight);
    auto* bottomLayout = new QVBoxLayout(PanelBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    ContainerProgress1 = new TContainerProgress(PanelBottom);
    bottomLayout->addWidget(ContainerProgress1);
    layout->addWidget(PanelBottom);

    connect(ContainerProgress1->ButtonRetry, &QCommandLinkButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonRetryClick(); }); });
    connect(ContainerProgress1->ButtonScan, &QCommandLinkButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonScanClick(); }); });
    connect(ContainerProgress1->ButtonCancelScan, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonCancelScanClick(); }); });
}

void TFrameSearch::HideScanButtons() {
    ContainerProgress1->ButtonScan->hide();
    ContainerProgress1->ButtonCancelScan->hide();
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
    view->LabelSearch->setText(Ctranslationcontroller::GetString(TextId::ClickToRecognize));
    connect(view->ButtonSearch, &QToolButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonSearchClick(); }); });
    ReplaceBody(view);
    ContainerProgress1->ProgressStatus->setValue(ContainerProgress1->ProgressStatus->minimum());
    ContainerProgress1->LabelStatus->clear();
    ContainerProgress1->ButtonConfigure->hide();
    ContainerProgress1->ButtonRetry->hide();
    HideScanButtons();
    emit DeviceChanged();
}

void TFrameSearch::EnterDeviceView() {
    auto* view = new TContainerSearchDevice(PanelBody);
    view->ShowDevice(Cconfigurationcontroller::GetCurrentDevice());
    ReplaceBody(view);
    ContainerProgress1->ProgressStatus->setValue(ContainerProgress1->ProgressStatus->maximum());
    ContainerProgress1->ButtonRetry->setText(
        Ctranslationcontroller::GetString(TextId::SearchAgain));
    ContainerProgress1->ButtonRetry->show();
    HideScanButtons();
    emit DeviceChanged();
}

void TFrameSearch::ButtonSearchClick() {
    if (TContainerSearchButton* view = SearchButtonView())
        Search(view->ButtonSearch);
}

void TFrameSearch::ButtonRetryClick() {
    Restart(ContainerProgress1->ButtonRetry);
}

void TFrameSearch::TranslateCaptions() {
    Restart(this);
}

void TFrameSearch::Restart(QWidget* starter) {
    if (IsBusy()) {
        // Only the caption step comes here while a search runs (the buttons are disabled);
        // it is done once the search has ended, so the page shows the language now chosen.
        restartWhenIdle = true;
        return;
    }
    EnterSearchView();
    Search(starter);
}

void TFrameSearch::ReportProgress(int text, int position) {
    ContainerProgress1->ShowProgress(Ctranslationcontroller::GetString(text), position);
}

void TFrameSearch::Search(QWidget* starter) {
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
            ContainerProgress1->ProgressStatus->maximum());
        if (!self)
            return;
        if (outcome == Ccommunicationcontroller::IdentificationOutcome::NoCommunication) {
            ContainerProgress1->ButtonScan->setText(
                Ctranslationcontroller::GetString(TextId::ScanAllSettings));
            ContainerProgress1->ButtonScan->show();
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
                ErrorReport::AtSlot(this, [this] { Restart(this); });
        });
    }
}
