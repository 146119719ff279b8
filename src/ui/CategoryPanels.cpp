/*
 * A scroll area holding one vertical column of framed panels, each made of a checkable header
 * button above a single-column tree. AddPanel inserts a panel just before the column's trailing
 * stretch and records its frame, header and tree in panels, which PanelCount, Tree and Header read
 * by position. RemovePanels takes every panel out of the layout and defers its deletion. A panel's
 * height is fixed from its screen count and drops to the header's height while the header is
 * unchecked.
 */
#include "ui/CategoryPanels.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Open panel height is HeightPerScreen times the screen count plus PanelExtraHeight: 3 screens
// give 20 * 3 + 50 = 110 pixels, 0 screens give 50.
constexpr int HeightPerScreen = 20;
constexpr int PanelExtraHeight = 50;
} // namespace

TCategoryPanels::TCategoryPanels(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column = new QWidget(this);
    columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(2);
    // The stretch stays the last item of the column and pushes the panels to the top; AddPanel
    // inserts in front of it.
    columnLayout->addStretch(1);
    setWidget(column);
}

void TCategoryPanels::RemovePanels() {
    for (const Panel& panel : panels) {
        columnLayout->removeWidget(panel.frame);
        // A tree may be the sender of the event that rebuilds the panels.
        panel.frame->hide();
        // deleteLater destroys the frame, with its header and tree, only once control is back in
        // the event loop, so a tree whose signal led here is not destroyed while that signal is
        // still being delivered.
        panel.frame->deleteLater();
    }
    // From here PanelCount is 0 and Tree and Header give nullptr for any index until panels are
    // added again.
    panels.clear();
}

QTreeWidget* TCategoryPanels::AddPanel(const QString& title, int screenCount) {
    auto* frame = new QFrame(column);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QToolButton(frame);
    header->setText(title);
    header->setCheckable(true);
    header->setChecked(true);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setAutoRaise(true);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);

    auto* tree = new QTreeWidget(frame);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setFrameShape(QFrame::NoFrame);
    // The list of the category's screens goes by the category's name, as its header does.
    tree->setAccessibleName(title);
    layout->addWidget(tree, 1);

    // Worked out once and captured by value, so reopening a collapsed panel restores exactly this
    // height.
    const int height = HeightPerScreen * screenCount + PanelExtraHeight;
    frame->setFixedHeight(height);
    // The frame is the connection's context, so the connection goes away with the frame that
    // RemovePanels deletes.
    connect(header, &QToolButton::toggled, frame, [frame, header, tree, height](bool open) {
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        tree->setVisible(open);
        frame->setFixedHeight(open ? height : header->sizeHint().height() + 2);
    });

    // count() - 1 is the position of the trailing stretch, so each new panel lands after the
    // earlier ones and before the stretch.
    columnLayout->insertWidget(columnLayout->count() - 1, frame);
    panels.append({frame, header, tree});
    return tree;
}

void TCategoryPanels::ScrollToFirst() {
    if (!panels.isEmpty())
        ensureWidgetVisible(panels.constFirst().frame);
}

QTreeWidget* TCategoryPanels::Tree(int index) const {
    // Out-of-range indexes, negative ones included, give nullptr.
    return index >= 0 && index < panels.size() ? panels[index].tree : nullptr;
}

QToolButton* TCategoryPanels::Header(int index) const {
    return index >= 0 && index < panels.size() ? panels[index].header : nullptr;
}
