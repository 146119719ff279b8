/*
 * Connects the log to the main window. Each log call looks up the window's current page again, so
 * entries land in the log view of whatever page is shown. VisiblePage reports that page's kind as
 * a LogPage, and messages go through UserPrompts with the window as parent.
 */
#include "ui/WindowLogSink.h"

#include "ui/Fmain.h"
#include "ui/Fpage.h"
#include "ui/UserPrompts.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

WindowLogSink::WindowLogSink(TFormMain& window) : window(window) {}

LogPage WindowLogSink::VisiblePage() const {
    const TFramePage* page = window.CurrentPage();
    if (!page)
        return LogPage::None;
    switch (page->PageKind()) {
    case TFramePage::Kind::Configuration:
        return LogPage::Configuration;
    case TFramePage::Kind::Batch:
        return LogPage::Batch;
    case TFramePage::Kind::Search:
        // A search page counts as no log page, the same as when no page is shown.
        break;
    }
    return LogPage::None;
}

void WindowLogSink::AppendToLog(const QString& entry) {
    TFramePage* page = window.CurrentPage();
    QPlainTextEdit* view = page ? page->LogView() : nullptr;
    if (!view)
        return;
    // Every entry is one paragraph of the view; its closing line feed would only add an empty
    // line after it.
    QString paragraph = entry;
    if (paragraph.endsWith(QLatin1Char('\n')))
        paragraph.chop(1);
    view->appendPlainText(paragraph);
}

void WindowLogSink::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void WindowLogSink::ShowMessage(const QString& text) {
    UserPrompts::ShowMessage(&window, text);
}
