#pragma once

#include "foundation/StringsList.h"

#include "ui/Fpage.h"

#include <QPointer>
#include <functional>

class TContainerProgress;
class TContainerSearchButton;
class TContainerSearchDevice;
namespace ScanPlan {
struct Limits;
}

// The device search page: one click (or the page's caption step) runs the device search, the
// progress area follows it, and a recognised device is shown with its picture and texts.
// While a search runs the page is busy: the main window neither replaces nor rebuilds it, and
// no second search starts.
class TFrameSearch : public TFramePage {
    Q_OBJECT
public:
    explicit TFrameSearch(QWidget* parent);

    // Search view: the search button and ClickToRecognize, the progress area cleared.
    void EnterSearchView();
    // Device view: the current device's picture and texts, the bar full, the retry button.
    void EnterDeviceView();
    // The search page has no captions of its own to set: it restarts as its retry button does,
    // with the whole page as the control disabled during the search. Asked for while a search
    // runs, the restart follows once that search has ended.
    void TranslateCaptions() override;
    void ButtonRetryClick();
    // Looks for the device at other rates, parities and addresses; a device found has its
    // settings stored and is searched for there. Offered after a search without communication.
    void ButtonScanClick();
    void ButtonCancelScanClick();
    // Narrows the scan (the whole range by default), so that a test of a silent line ends in
    // seconds; ResetProcessStateForTests widens it again.
    static void SetScanLimitsForTests(const ScanPlan::Limits& limits);

    // The content of PanelBody in the search view or the device view; null in the other view.
    [[nodiscard]] TContainerSearchButton* SearchButtonView() const;
    [[nodiscard]] TContainerSearchDevice* SearchDeviceView() const;

private:
    // Switches the control that started a search off and on again; does nothing once that
    // control is gone.
    using StarterSwitch = std::function<void(bool enabled)>;

    void ButtonSearchClick();
    void Restart(const StarterSwitch& starter);
    // The search click: the starter is off while IdentifyDevice runs.
    void Search(const StarterSwitch& starter);
    // The whole page as the starter.
    StarterSwitch PageStarter();
    void ReportProgress(StringsList::String text, int position);
    void ReplaceBody(QWidget* content);

    // In the page's scan file.
    bool KeepScanning();
    // The scan button's caption: over a network port only addresses are tried.
    static QString ScanCaption();
    // Why no scan is offered while the port does not open (or the connection is not made).
    static StringsList::String ScanCannotHelpText();

    QWidget* PanelBody;
    QWidget* PanelBottom;
    TContainerProgress* ContainerProgress1;
    QPointer<QWidget> bodyContent;
    bool restartWhenIdle = false;
    bool scanCancelled = false;
};
