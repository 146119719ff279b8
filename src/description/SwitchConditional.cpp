/*
 * Renders a switch as its selector, one CASE line per case in stored order, and then the DEFAULT
 * branch. An empty statement slot renders as empty text.
 */
#include "description/SwitchConditional.h"

QString SwitchConditional::ToText() const {
    QString text = QStringLiteral("\n SWITCH ") + selector.GetText();
    for (const Case& branch : cases)
        text += QStringLiteral("\n\t CASE ") + branch.GetValue() + QStringLiteral(" : ") +
                RenderStatement(branch.GetStatement());
    // The DEFAULT line is always written, even when there are no cases.
    text += QStringLiteral("\n\t DEFAULT: ") + RenderStatement(defaultCase);
    return text;
}
