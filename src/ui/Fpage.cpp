/*
 * Holds a page's kind and busy flag; BusyChanged fires only when the flag actually changes.
 */
#include "ui/Fpage.h"

TFramePage::TFramePage(Kind kind, QWidget* parent) : QFrame(parent), kind(kind) {}

void TFramePage::SetBusy(bool value) {
    if (busy == value)
        return;
    busy = value;
    emit BusyChanged(busy);
}
