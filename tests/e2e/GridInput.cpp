/*
 * Drives a register grid's value-cell editors with real mouse and key events. OpenEditor scrolls
 * to the row's value cell, clicks and double-clicks its centre, and returns the first shown direct
 * child of the viewport as the editor. Type and Pick both build on it: Type writes into a line
 * edit, either the editor itself or one inside it, and Pick chooses from a combo box's popup by
 * clicking the item. Both then end the edit through FinishEditing. The Click helpers press a
 * button, or a tree item at its visual centre.
 */
#include "GridInput.h"

#include "ui/RegisterGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace GridInput {

namespace {

void FinishEditing(QWidget* editor, Finish finish) {
    if (finish == Finish::Enter)
        QTest::keyClick(editor, Qt::Key_Return);
    else if (finish == Finish::Escape)
        QTest::keyClick(editor, Qt::Key_Escape);
    // Lets the grid act on the key before the caller checks the cell; LeaveOpen sends no key at
    // all.
    QApplication::processEvents();
}

} // namespace

QWidget* OpenEditor(TRegisterGrid& grid, int row) {
    QTableWidgetItem* cell = grid.item(row, TRegisterGrid::ValueColumn);
    if (!cell)
        return nullptr;
    grid.scrollToItem(cell);
    const QPoint centre = grid.visualItemRect(cell).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QApplication::processEvents();
    // Only a shown direct child of the viewport counts; hidden ones are passed over, and null
    // means no editor appeared.
    for (QWidget* child :
         grid.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            return child;
    }
    return nullptr;
}

bool Type(TRegisterGrid& grid, int row, const QString& text, Finish finish) {
    QWidget* opened = OpenEditor(grid, row);
    // A value with a unit is typed into the text field beside it.
    auto* editor = qobject_cast<QLineEdit*>(opened);
    if (!editor && opened)
        editor = opened->findChild<QLineEdit*>();
    if (!editor)
        return false;
    // The editor opens with its text selected: typing replaces it, Delete empties it.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    // keyClicks with empty text types nothing, so an empty value depends on the Delete above.
    QTest::keyClicks(editor, text);
    FinishEditing(editor, finish);
    return true;
}

bool Pick(TRegisterGrid& grid, int row, const QString& choice, Finish finish) {
    auto* list = qobject_cast<QComboBox*>(OpenEditor(grid, row));
    if (!list)
        return false;
    const int index = list->findText(choice);
    if (index < 0)
        return false;
    list->showPopup();
    QAbstractItemView* view = list->view();
    // The chosen row's rectangle in the popup's view, taken in the combo's model column.
    const QRect rect = view->visualRect(view->model()->index(index, list->modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // The list flashes the item picked before it closes; keys go to the cell's editor after.
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 2000))
        return false;
    // A click that landed on another item returns false before any finishing key is sent.
    if (list->currentText() != choice)
        return false;
    FinishEditing(list, finish);
    return true;
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void Click(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

} // namespace GridInput
