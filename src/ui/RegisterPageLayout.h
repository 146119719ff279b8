#pragma once

#include <QString>

class FixedPaneSplitter;
class QGroupBox;
class QPlainTextEdit;
class QTextEdit;
class QWidget;
class TRegisterGrid;

// The panes the configuration page and the batch page share: the information above the log,
// in it the registers beside the description column, the screen's grid above the related one.
namespace RegisterPageLayout {

// A framed group with the caption, holding the content.
QGroupBox* MakeGroup(const QString& name, const QString& caption, QWidget* content,
                     QWidget* parent);

// Whether the description column is the description alone or a splitter with the description
// on top, under which the page adds what it shows besides.
enum class DescriptionColumn { Description, Splitter };

struct Panes {
    // The information above the log; the page puts it in its own layout or splitter.
    FixedPaneSplitter* logSplitter;
    // PanelInformation: the registers | the description column.
    FixedPaneSplitter* information;
    // PanelRegisters: the screen's grid above the related one.
    FixedPaneSplitter* registers;
    // PanelDescription: the group of the description, or the splitter that holds it.
    QWidget* descriptionColumn;
    // That splitter with DescriptionColumn::Splitter; none otherwise.
    FixedPaneSplitter* descriptionSplitter;
    QGroupBox* groupScreenRegisters;
    TRegisterGrid* editorScreen;
    QGroupBox* groupRelatedRegisters;
    TRegisterGrid* editorRelated;
    QGroupBox* groupDescription;
    QTextEdit* editDescription;
    QGroupBox* groupLog;
    QPlainTextEdit* memoLog;
};

// Builds the panes in the parent. A splitter's fixed pane is its second; their sizes are the
// page's to set. Selecting a cell of either grid runs SelectCell, reporting an error it raises
// over the parent's window.
Panes Build(QWidget* parent, DescriptionColumn column);

// Build, with the panes handed to the page's widgets of the same names.
template <class Page> Panes BuildInto(Page& page, QWidget* parent, DescriptionColumn column) {
    const Panes panes = Build(parent, column);
    page.Splitter2 = panes.logSplitter;
    page.Splitter3 = panes.information;
    page.Splitter4 = panes.registers;
    page.PanelInformation = panes.information;
    page.PanelRegisters = panes.registers;
    page.PanelDescription = panes.descriptionColumn;
    page.GroupScreenRegisters = panes.groupScreenRegisters;
    page.EditorScreen = panes.editorScreen;
    page.GroupRelatedRegisters = panes.groupRelatedRegisters;
    page.EditorRelated = panes.editorRelated;
    page.GroupDescription = panes.groupDescription;
    page.EditDescription = panes.editDescription;
    page.GroupLog = panes.groupLog;
    page.MemoLog = panes.memoLog;
    return panes;
}

// The selection of a cell of a register grid: the key column hands on to the value column, a
// value cell describes the register the row was filled for (the screen's conditions may list
// other registers by now).
void SelectCell(TRegisterGrid& grid, int column, int row, QTextEdit& description);

} // namespace RegisterPageLayout
