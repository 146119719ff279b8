/*
 * Keeps one pane of a two-pane splitter at a requested size. SetFixedPaneSize stores the size as
 * pending, and Apply sets it once the splitter is visible with a positive size, running again on
 * resize and show events. Stretch factors of 0 and 1 let the other pane absorb later growth.
 */
#include "ui/FixedPaneSplitter.h"

#include <QResizeEvent>
#include <QShowEvent>

FixedPaneSplitter::FixedPaneSplitter(Qt::Orientation orientation, int fixedPane, QWidget* parent)
    : QSplitter(orientation, parent), fixedPane(fixedPane == 0 ? 0 : 1) {
    setChildrenCollapsible(false);
}

void FixedPaneSplitter::SetFixedPaneSize(int size) {
    pending = size;
    Apply();
}

int FixedPaneSplitter::FixedPaneSize() const {
    const QList<int> current = sizes();
    return current.size() == 2 ? current[fixedPane] : 0;
}

void FixedPaneSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    Apply();
}

void FixedPaneSplitter::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    Apply();
}

void FixedPaneSplitter::Apply() {
    if (count() != 2)
        return;
    setStretchFactor(fixedPane, 0);
    setStretchFactor(1 - fixedPane, 1);
    const int total = (orientation() == Qt::Vertical ? height() : width()) - handleWidth();
    if (pending < 0 || !isVisible() || total <= 0)
        return;
    const int fixed = qMin(pending, total);
    QList<int> newSizes = {0, 0};
    newSizes[fixedPane] = fixed;
    newSizes[1 - fixedPane] = total - fixed;
    setSizes(newSizes);
    pending = -1;
}
