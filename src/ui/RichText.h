#pragma once

#include <QString>

class QTextEdit;

// Appending styled pieces to a read-only rich-text box, each with its own size and weight.
namespace RichText {

// Appends text at the end of the box in the given point size and weight, in the box's own
// font family unless one is named. A "\n" in the text starts a new line.
void Append(QTextEdit& box, const QString& text, qreal pointSize, bool bold,
            const QString& family = QString());

} // namespace RichText
