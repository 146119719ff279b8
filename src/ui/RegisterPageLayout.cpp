/*
 * Builds the panes of a register page and records them in Panes. A vertical Splitter2 holds the
 * information splitter above and the log group below. The horizontal information splitter holds a
 * vertical splitter with the screen and related grids, then the description. The description sits
 * either directly in that splitter or in a vertical splitter of its own. Selecting a cell in
 * either grid goes through SelectCell, which moves a key selection to the value cell and fills the
 * description for the row's register.
 */
#include "ui/RegisterPageLayout.h"

#include "ui/ErrorReport.h"
#include "ui/FixedPaneSplitter.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageSteps.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace RegisterPageLayout {

namespace {

FixedPaneSplitter* AddSplitter(Qt::Orientation orientation, const QString& name,
                               FixedPaneSplitter* parent) {
    auto* splitter = new FixedPaneSplitter(orientation, 1, parent);
    splitter->setObjectName(name);
    parent->addWidget(splitter);
    return splitter;
}

// The grid is created without a parent; MakeGroup then reparents it into its group box.
TRegisterGrid* MakeGrid(const QString& name, QAbstractItemView::EditTriggers triggers) {
    auto* grid = new TRegisterGrid(TRegisterGrid::Keys::DisplayFont, nullptr);
    grid->setObjectName(name);
    grid->setEditTriggers(triggers);
    return grid;
}

// Works for both QTextEdit and QPlainTextEdit, which share these setters. The scroll bar is always
// shown, so the text width does not change as text arrives.
template <class Text> Text* MakeReadOnlyText(const QString& name) {
    auto* text = new Text(nullptr);
    text->setObjectName(name);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

} // namespace

QGroupBox* MakeGroup(const QString& name, const QString& caption, QWidget* content,
                     QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    // Reparenting hands ownership of the content to the group.
    content->setParent(group);
    layout->addWidget(content);
    return group;
}

FixedPaneSplitter* Build(Panes& panes, QWidget* parent, DescriptionColumn column) {
    panes.Splitter2 = new FixedPaneSplitter(Qt::Vertical, 1, parent);
    panes.Splitter2->setObjectName(QStringLiteral("Splitter2"));
    panes.Splitter3 =
        AddSplitter(Qt::Horizontal, QStringLiteral("PanelInformation"), panes.Splitter2);
    // PanelInformation and Splitter3 point to the same splitter; likewise PanelRegisters and
    // Splitter4.
    panes.PanelInformation = panes.Splitter3;
    panes.Splitter4 = AddSplitter(Qt::Vertical, QStringLiteral("PanelRegisters"), panes.Splitter3);
    panes.PanelRegisters = panes.Splitter4;

    // The screen grid opens an editor on a double click, a click on the selected cell, the edit
    // key or any typed key.
    panes.EditorScreen =
        MakeGrid(QStringLiteral("EditorScreen"),
                 QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    panes.GroupScreenRegisters =
        MakeGroup(QStringLiteral("GroupScreenRegisters"), QStringLiteral("Parâmetros da tela"),
                  panes.EditorScreen, panes.Splitter4);
    panes.Splitter4->addWidget(panes.GroupScreenRegisters);

    // The editor of the related grid is always open on its current cell.
    panes.EditorRelated =
        MakeGrid(QStringLiteral("EditorRelated"), QAbstractItemView::AllEditTriggers);
    panes.GroupRelatedRegisters =
        MakeGroup(QStringLiteral("GroupRelatedRegisters"), QStringLiteral("Parâmetros dependentes"),
                  panes.EditorRelated, panes.Splitter4);
    panes.Splitter4->addWidget(panes.GroupRelatedRegisters);

    // With DescriptionColumn::Splitter the description group gets a vertical splitter of its own
    // inside Splitter3; otherwise it goes directly into Splitter3.
    FixedPaneSplitter* descriptionParent = panes.Splitter3;
    if (column == DescriptionColumn::Splitter)
        descriptionParent =
            AddSplitter(Qt::Vertical, QStringLiteral("PanelDescription"), panes.Splitter3);
    panes.EditDescription = MakeReadOnlyText<QTextEdit>(QStringLiteral("EditDescription"));
    panes.GroupDescription = MakeGroup(QStringLiteral("GroupDescription"), QStringLiteral("Sobre"),
                                       panes.EditDescription, descriptionParent);
    descriptionParent->addWidget(panes.GroupDescription);
    // PanelDescription is the description's own splitter when there is one, else the group itself.
    panes.PanelDescription = column == DescriptionColumn::Splitter
                                 ? static_cast<QWidget*>(descriptionParent)
                                 : panes.GroupDescription;

    panes.MemoLog = MakeReadOnlyText<QPlainTextEdit>(QStringLiteral("MemoLog"));
    panes.GroupLog = MakeGroup(QStringLiteral("GroupLog"), QStringLiteral("Log"), panes.MemoLog,
                               panes.Splitter2);
    panes.Splitter2->addWidget(panes.GroupLog);

    // Using parent as the context object disconnects each lambda once parent is destroyed. The
    // grid and description are captured as pointers.
    for (TRegisterGrid* grid : {panes.EditorScreen, panes.EditorRelated}) {
        QTextEdit* description = panes.EditDescription;
        QObject::connect(grid, &TRegisterGrid::CellSelected, parent,
                         [parent, grid, description](int column, int row) {
                             ErrorReport::AtSlot(
                                 parent, [&] { SelectCell(*grid, column, row, *description); });
                         });
    }
    // The caller receives the description's splitter only when one was made, and nullptr
    // otherwise.
    return column == DescriptionColumn::Splitter ? descriptionParent : nullptr;
}

void SelectCell(TRegisterGrid& grid, int column, int row, QTextEdit& description) {
    // Rows out of range and rows with an empty key are ignored.
    if (row < 0 || row >= grid.rowCount() || grid.Key(row).isEmpty())
        return;
    if (column == TRegisterGrid::KeyColumn) {
        // Moving the current cell to the value column raises CellSelected again, this time for the
        // value column. That second pass reaches DescribeRegister.
        grid.setCurrentCell(row, TRegisterGrid::ValueColumn);
        return;
    }
    RegisterPageSteps::DescribeRegister(description, grid.RegisterId(row));
}

} // namespace RegisterPageLayout
