#pragma once

#include <QString>

// The pages that keep a log view.
enum class LogPage { None, Configuration, Batch };

// What the log needs from the user interface. The main window installs one at start-up
// (Clogcontroller::SetSink); tests install their own, so the log runs without a display.
class LogSink {
public:
    virtual ~LogSink() = default;
    // The page that fills the main window at this moment (None for the start page, the search
    // page, or no page at all).
    [[nodiscard]] virtual LogPage VisiblePage() const = 0;
    // Adds an entry as a new line at the end of the visible page's log view. Called only when
    // VisiblePage() names the configuration or the batch page.
    virtual void AppendToLog(const QString& entry) = 0;
    // Lets the window paint and handle input before a long operation goes on.
    virtual void ProcessPendingEvents() = 0;
    // A modal message box with the text and a single OK button.
    virtual void ShowMessage(const QString& text) = 0;
};
