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

// The widgets of the shared panes, under the names the pages give them; a page inherits them
// privately.
struct Panes {
    // The information above the log.
    FixedPaneSplitter* Splitter2 = nullptr;
    // PanelInformation: the registers | the description column.
    FixedPaneSplitter* Splitter3 = nullptr;
    // PanelRegisters: the screen's grid above the related one.
    FixedPaneSplitter* Splitter4 = nullptr;
    QWidget* PanelInformation = nullptr;
    QWidget* PanelRegisters = nullptr;
    // The group of the description, or the splitter that holds it.
    QWidget* PanelDescription = nullptr;
    QGroupBox* GroupScreenRegisters = nullptr;
    TRegisterGrid* EditorScreen = nullptr;
    QGroupBox* GroupRelatedRegisters = nullptr;
    TRegisterGrid* EditorRelated = nullptr;
    QGroupBox* GroupDescription = nullptr;
    QTextEdit* EditDescription = nullptr;
    QGroupBox* GroupLog = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
};

// Builds the panes in the parent; the page puts Splitter2 in its own layout or splitter. A
// splitter's fixed pane is its second; their sizes are the page's to set. Selecting a cell of
// either grid runs SelectCell, reporting an error it raises over the parent's window. Returns
// the description column's splitter with DescriptionColumn::Splitter, none otherwise.
FixedPaneSplitter* Build(Panes& panes, QWidget* parent, DescriptionColumn column);

// The selection of a cell of a register grid: the key column hands on to the value column, a
// value cell describes the register the row was filled for (the screen's conditions may list
// other registers by now).
void SelectCell(TRegisterGrid& grid, int column, int row, QTextEdit& description);

} // namespace RegisterPageLayout
