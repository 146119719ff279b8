#pragma once

#include <QFrame>

class QPlainTextEdit;

// What the main window needs from a page shown under the feature bar (search, configuration,
// batch). The main window creates the page, runs these steps at the moments its switching
// rules name, and destroys the page at the next switch.
class TFramePage : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Search, Configuration, Batch };

    TFramePage(Kind kind, QWidget* parent);

    [[nodiscard]] Kind PageKind() const { return kind; }

    // Caption step: every caption from the language tables. Run when the page has been put in
    // place and again after the options dialog closed. The configuration and batch pages clear
    // their log at the end of it; the search page restarts (search view and a search at once).
    virtual void TranslateCaptions() = 0;
    // Run before the page goes away (page switch, window closing): the pending-changes step and
    // the save step where the page has them, then the register value store is emptied.
    virtual void LeavePage() {}
    // The configuration page's monitoring timer; stopped before the page is replaced.
    virtual void StopMonitoring() {}
    // The feature bar's Write button.
    virtual void WriteCommand() {}
    // Panel sizes for a maximized window or any other (restored) size.
    virtual void ApplyPanelSizes(bool maximized) { Q_UNUSED(maximized); }
    // Where log lines go while this page is shown; none for a page without a log.
    virtual QPlainTextEdit* LogView() { return nullptr; }

    // A page is busy while an operation that lets the window process events runs in it (the
    // device search, a write loop). The main window does not destroy a busy page: a switch
    // asked for meanwhile waits until the page is idle again.
    [[nodiscard]] bool IsBusy() const { return busy; }
    void SetBusy(bool value);

    // Whether the main window shows this page now; a replaced page may still run a queued step
    // before it is destroyed, and must not act then.
    [[nodiscard]] bool IsCurrent() const { return current; }
    void SetCurrent(bool value) { current = value; }

signals:
    void BusyChanged(bool busy);
    // The current device may have changed: the feature bar's buttons follow it.
    void DeviceChanged();

private:
    Kind kind;
    bool busy = false;
    bool current = false;
};
