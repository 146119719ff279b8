/*
 * Renders the condition and both branches as IF/THEN/ELSE text; an empty branch slot renders as
 * empty text.
 */
#include "description/IfConditional.h"

QString IfConditional::ToText() const {
    return QStringLiteral("\n IF ") + condition.GetText() + QStringLiteral("\n\t THEN ") +
           RenderStatement(thenStatement) + QStringLiteral("\n\t ELSE ") +
           RenderStatement(elseStatement);
}
