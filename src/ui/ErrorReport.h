#pragma once

#include <QString>

class QWidget;

// The error being handled, for the catch blocks that show it: the text of a standard error,
// the empty text for an error of any other kind.
namespace ErrorReport {

// The top-level window of a control, for a report; null for none.
QWidget* OwnerWindow(QWidget* control);
// Only inside a catch block.
QString CurrentText();
// An error box with that text.
void ShowCurrent(QWidget* parent);

// Runs a slot's work and hands an error it raises to the general error report (the box above,
// over the window that owns the sender). Qt's signal delivery must never see an exception, so
// every slot that runs steps which may raise one goes through here.
template <class Work> void AtSlot(QWidget* owner, Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        try {
            ShowCurrent(OwnerWindow(owner));
        } catch (...) {
            // Showing the report failed too: nothing more can be done here.
        }
    }
}

} // namespace ErrorReport
