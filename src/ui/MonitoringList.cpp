#include "ui/MonitoringList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// A shortened name shows at least this many letters before its ellipsis; fewer say nothing.
constexpr int MinimumNameLetters = 2;
constexpr int DefaultValueWidth = 90;
constexpr int CellMargin = 2;

// The key "Name (MNEMONIC)" split into its name and its mnemonic; a key of another form is all
// name.
struct KeyParts {
    QString name;
    QString mnemonic;
    bool split = false;
};

KeyParts SplitKey(const QString& key) {
    const int open = key.lastIndexOf(QStringLiteral(" ("));
    if (open <= 0 || !key.endsWith(QLatin1Char(')')))
        return {key, QString(), false};
    return {key.left(open), key.mid(open + 2, key.size() - open - 3), true};
}

// Draws both columns with narrow margins of its own, so that a mnemonic and a long value
// (a status word of sixteen bits) fit side by side in the narrow pane.
class MonitoringDelegate : public QStyledItemDelegate {
public:
    explicit MonitoringDelegate(TMonitoringList& list) : QStyledItemDelegate(&list), list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const int width = list.TextWidth(index.column());
        const QString shown =
            index.column() == TRegisterGrid::KeyColumn
                ? TMonitoringList::ShortenedKey(text, cell.fontMetrics, width)
                : (cell.fontMetrics.horizontalAdvance(text) <= width
                       ? text
                       : cell.fontMetrics.elidedText(text, Qt::ElideRight, width));
        painter->save();
        painter->setFont(cell.font);
        const bool enabled = cell.state & QStyle::State_Enabled;
        painter->setPen(
            cell.palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
        painter->drawText(cell.rect.adjusted(CellMargin, 0, -CellMargin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        painter->restore();
    }

private:
    const TMonitoringList& list;
};

} // namespace

TMonitoringList::TMonitoringList(QWidget* parent) : TRegisterGrid(Keys::Normal, parent) {
    setItemDelegate(new MonitoringDelegate(*this));
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QAbstractItemModel* rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TMonitoringList::ScheduleArrange);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TMonitoringList::ScheduleArrange);
    connect(rows, &QAbstractItemModel::dataChanged, this, &TMonitoringList::ScheduleArrange);
    connect(rows, &QAbstractItemModel::modelReset, this, &TMonitoringList::ScheduleArrange);
}

TMonitoringList::~TMonitoringList() {
    // The grid's model outlives this part of the object and resets itself as it goes: its
    // signals must no longer reach a list that is half destroyed.
    disconnect(model(), nullptr, this, nullptr);
}

QString TMonitoringList::ShortenedKey(const QString& key, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(key) <= width)
        return key;
    const KeyParts parts = SplitKey(key);
    if (!parts.split)
        return metrics.elidedText(key, Qt::ElideRight, width);
    const QString suffix = key.mid(parts.name.size());
    const QString name =
        metrics.elidedText(parts.name, Qt::ElideRight, width - metrics.horizontalAdvance(suffix));
    // elidedText ends a shortened text with one ellipsis character.
    if (name.size() > MinimumNameLetters)
        return name + suffix;
    if (metrics.horizontalAdvance(parts.mnemonic) <= width)
        return parts.mnemonic;
    return metrics.elidedText(parts.mnemonic, Qt::ElideRight, width);
}

QString TMonitoringList::ShownKey(int row) const {
    return ShortenedKey(Key(row), fontMetrics(), TextWidth(KeyColumn));
}

int TMonitoringList::TextWidth(int column) const {
    return columnWidth(column) - CellPadding();
}

int TMonitoringList::WidthForWholeRows() const {
    const QFontMetrics metrics = fontMetrics();
    int keys = 0;
    int values = 0;
    for (int row = 0; row < rowCount(); ++row) {
        keys = qMax(keys, metrics.horizontalAdvance(Key(row)));
        values = qMax(values, metrics.horizontalAdvance(Value(row)));
    }
    // Both cells' padding, the frame, and a scroll bar that may come with more rows.
    return keys + values + 2 * CellPadding() + 2 * frameWidth() +
           verticalScrollBar()->sizeHint().width();
}

int TMonitoringList::CellPadding() const {
    // The grid line takes a pixel of the cell.
    return 2 * CellMargin + (showGrid() ? 1 : 0);
}

void TMonitoringList::resizeEvent(QResizeEvent* event) {
    TRegisterGrid::resizeEvent(event);
    ArrangeColumns();
}

void TMonitoringList::ScheduleArrange() {
    // Rows are filled item by item; one arrangement after the filling is enough.
    if (arrangeScheduled)
        return;
    arrangeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        arrangeScheduled = false;
        ArrangeColumns();
    });
}

void TMonitoringList::ArrangeColumns() {
    const int available = viewport()->width();
    if (available <= 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    const int padding = CellPadding();
    int keyShort = 0;
    int valueFull = rowCount() > 0 ? 0 : DefaultValueWidth - padding;
    for (int row = 0; row < rowCount(); ++row) {
        const KeyParts parts = SplitKey(Key(row));
        keyShort =
            qMax(keyShort, metrics.horizontalAdvance(parts.split ? parts.mnemonic : parts.name));
        valueFull = qMax(valueFull, metrics.horizontalAdvance(Value(row)));
    }
    // The values keep their width unless the mnemonics would not fit beside them.
    int key = available - (valueFull + padding);
    key = qMin(available, qMax(key, keyShort + padding));
    horizontalHeader()->resizeSection(KeyColumn, key);
    horizontalHeader()->resizeSection(ValueColumn, available - key);
}
