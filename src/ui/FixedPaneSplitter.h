#pragma once

#include <QSplitter>

// A splitter of two panes, one of which keeps a set size (height or width) while the
// splitter grows or shrinks; the other pane takes the rest. The user can still drag it.
class FixedPaneSplitter : public QSplitter {
    Q_OBJECT
public:
    // fixedPane: 0 for the first (left or top) pane, 1 for the second.
    FixedPaneSplitter(Qt::Orientation orientation, int fixedPane, QWidget* parent);

    // Applied at once when the splitter has its size, else as soon as it gets it.
    void SetFixedPaneSize(int size);
    [[nodiscard]] int FixedPaneSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A splitter gets its first size before it is visible: the pending size waits for this.
    void showEvent(QShowEvent* event) override;

private:
    void Apply();

    int fixedPane;
    int pending = -1;
};
