#pragma once

#include <QString>

class QWidget;

// The error being handled, for the catch blocks that show it: the text of a standard error,
// the empty text for an error of any other kind.
namespace ErrorReport {

// Only inside a catch block.
QString CurrentText();
// An error box with that text.
void ShowCurrent(QWidget* parent);

} // namespace ErrorReport
