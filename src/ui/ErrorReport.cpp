/*
 * Turns the exception being handled into text and shows it in an error box. CurrentText rethrows
 * it to read a standard error's message and gives empty text for any other kind.
 */
#include "ui/ErrorReport.h"

#include "ui/UserPrompts.h"

#include <QWidget>
#include <exception>

namespace ErrorReport {

QWidget* OwnerWindow(QWidget* control) {
    return control ? control->window() : nullptr;
}

QString CurrentText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

void ShowCurrent(QWidget* parent) {
    UserPrompts::ShowError(parent, CurrentText());
}

} // namespace ErrorReport
