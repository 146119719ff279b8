/*
 * Appends text at the end of a QTextEdit's document through a fresh cursor, with a character
 * format built for each call, so each piece keeps its own size, weight and family.
 */
#include "ui/RichText.h"

#include <QTextCursor>
#include <QTextEdit>

namespace RichText {

void Append(QTextEdit& box, const QString& text, qreal pointSize, bool bold,
            const QString& family) {
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // An empty family leaves the family unset, so the box's own font applies.
    if (!family.isEmpty())
        format.setFontFamilies({family});
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

} // namespace RichText
