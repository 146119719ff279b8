#pragma once

#include "ui/Fpage.h"

#include <QPointer>

// Marks a page busy for the length of an operation that lets the window process events, and
// idle again when the operation ends, also by an error. Scopes nest: the page is idle when the
// outermost one ends.
class PageBusyScope {
public:
    explicit PageBusyScope(TFramePage& page) : page(&page), wasBusy(page.IsBusy()) {
        page.SetBusy(true);
    }
    ~PageBusyScope() {
        if (page && !wasBusy)
            page->SetBusy(false);
    }
    PageBusyScope(const PageBusyScope&) = delete;
    PageBusyScope& operator=(const PageBusyScope&) = delete;

private:
    QPointer<TFramePage> page;
    bool wasBusy;
};
