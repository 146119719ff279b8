#pragma once

#include <QString>

class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TRegisterGrid;

// What a user does with the mouse and the keyboard on a register page, through QTest's real
// input events: the editor of a value cell is opened by a double click, typed into or picked
// from, and left open, confirmed with Enter or dropped with Escape.
namespace GridInput {

enum class Finish { LeaveOpen, Enter, Escape };

// Double-clicks the value cell of the row; the editor that opened (null when none did).
QWidget* OpenEditor(TRegisterGrid& grid, int row);
// Replaces the text of the row's value cell by typing into its editor.
bool Type(TRegisterGrid& grid, int row, const QString& text, Finish finish);
// Picks the choice from the pick list of the row's editor with a click into its list.
bool Pick(TRegisterGrid& grid, int row, const QString& choice, Finish finish);
void Click(QAbstractButton* button);
void Click(QTreeWidget* tree, QTreeWidgetItem* item);

} // namespace GridInput
