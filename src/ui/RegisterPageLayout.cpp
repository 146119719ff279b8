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

TRegisterGrid* MakeGrid(const QString& name, QAbstractItemView::EditTriggers triggers) {
    auto* grid = new TRegisterGrid(TRegisterGrid::Keys::DisplayFont, nullptr);
    grid->setObjectName(name);
    grid->setEditTriggers(triggers);
    return grid;
}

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
    content->setParent(group);
    layout->addWidget(content);
    return group;
}

Panes Build(QWidget* parent, DescriptionColumn column) {
    Panes panes{};
    panes.logSplitter = new FixedPaneSplitter(Qt::Vertical, 1, parent);
    panes.logSplitter->setObjectName(QStringLiteral("Splitter2"));
    panes.information =
        AddSplitter(Qt::Horizontal, QStringLiteral("PanelInformation"), panes.logSplitter);
    panes.registers =
        AddSplitter(Qt::Vertical, QStringLiteral("PanelRegisters"), panes.information);

    panes.editorScreen =
        MakeGrid(QStringLiteral("EditorScreen"),
                 QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    panes.groupScreenRegisters =
        MakeGroup(QStringLiteral("GroupScreenRegisters"), QStringLiteral("Parâmetros da tela"),
                  panes.editorScreen, panes.registers);
    panes.registers->addWidget(panes.groupScreenRegisters);

    // The editor of the related grid is always open on its current cell.
    panes.editorRelated =
        MakeGrid(QStringLiteral("EditorRelated"), QAbstractItemView::AllEditTriggers);
    panes.groupRelatedRegisters =
        MakeGroup(QStringLiteral("GroupRelatedRegisters"), QStringLiteral("Parâmetros dependentes"),
                  panes.editorRelated, panes.registers);
    panes.registers->addWidget(panes.groupRelatedRegisters);

    FixedPaneSplitter* descriptionParent = panes.information;
    if (column == DescriptionColumn::Splitter)
        descriptionParent =
            AddSplitter(Qt::Vertical, QStringLiteral("PanelDescription"), panes.information);
    panes.editDescription = MakeReadOnlyText<QTextEdit>(QStringLiteral("EditDescription"));
    panes.groupDescription = MakeGroup(QStringLiteral("GroupDescription"), QStringLiteral("Sobre"),
                                       panes.editDescription, descriptionParent);
    descriptionParent->addWidget(panes.groupDescription);
    if (column == DescriptionColumn::Splitter) {
        panes.descriptionSplitter = descriptionParent;
        panes.descriptionColumn = descriptionParent;
    } else {
        panes.descriptionColumn = panes.groupDescription;
    }

    panes.memoLog = MakeReadOnlyText<QPlainTextEdit>(QStringLiteral("MemoLog"));
    panes.groupLog = MakeGroup(QStringLiteral("GroupLog"), QStringLiteral("Log"), panes.memoLog,
                               panes.logSplitter);
    panes.logSplitter->addWidget(panes.groupLog);

    for (TRegisterGrid* grid : {panes.editorScreen, panes.editorRelated}) {
        QTextEdit* description = panes.editDescription;
        QObject::connect(grid, &TRegisterGrid::CellSelected, parent,
                         [parent, grid, description](int column, int row) {
                             ErrorReport::AtSlot(
                                 parent, [&] { SelectCell(*grid, column, row, *description); });
                         });
    }
    return panes;
}

void SelectCell(TRegisterGrid& grid, int column, int row, QTextEdit& description) {
    if (row < 0 || row >= grid.rowCount() || grid.Key(row).isEmpty())
        return;
    if (column == TRegisterGrid::KeyColumn) {
        grid.setCurrentCell(row, TRegisterGrid::ValueColumn);
        return;
    }
    RegisterPageSteps::DescribeRegister(description, grid.RegisterId(row));
}

} // namespace RegisterPageLayout
