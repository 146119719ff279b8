#pragma once

#include <QList>
#include <QScrollArea>

class QToolButton;
class QTreeWidget;
class QVBoxLayout;

// A column of collapsible panels, one per category, each holding a tree of screens.
class TCategoryPanels : public QScrollArea {
    Q_OBJECT
public:
    explicit TCategoryPanels(QWidget* parent);

    void RemovePanels();
    // A new open panel at the end, 20 pixels per screen plus 50 high, with an empty,
    // read-only tree that selects whole rows (a right click selects too).
    QTreeWidget* AddPanel(const QString& title, int screenCount);
    void ScrollToFirst();

    [[nodiscard]] int PanelCount() const { return panels.size(); }
    [[nodiscard]] QTreeWidget* Tree(int index) const;
    [[nodiscard]] QToolButton* Header(int index) const;

private:
    struct Panel {
        QWidget* frame;
        QToolButton* header;
        QTreeWidget* tree;
    };

    QWidget* column;
    QVBoxLayout* columnLayout;
    QList<Panel> panels;
};
