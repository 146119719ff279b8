/*
 * A two-column QTableWidget keeps its per-row state in custom item roles. The key item holds the
 * register id, and the value item holds the page's text, the pick-list choices and the affixes.
 * The delegate reads these roles to pick an editor: a pick list, an AffixEditor or the default
 * line edit. It also draws keys in the display font. Every reading method first commits any open
 * editor. IsEdited compares the cell text with a saved copy, which AppendRow sets and AcceptEdits
 * refreshes.
 */
#include "ui/RegisterGrid.h"

#include "ui/LcdFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// These roles sit above Qt::UserRole so they never clash with Qt's own roles. RegisterRole is
// stored on the key item and the other four on the value item.
constexpr int ChoicesRole = Qt::UserRole + 1;
constexpr int RegisterRole = Qt::UserRole + 2;
constexpr int PageTextRole = Qt::UserRole + 3;
constexpr int PrefixRole = Qt::UserRole + 4;
constexpr int SuffixRole = Qt::UserRole + 5;

// The editor of a typed cell whose value has a prefix or a suffix (a unit): they stand beside
// the text being typed, as a spin box shows its suffix, so typing 3.5 where the cell shows
// "2.0 s" means 3.5 s.
class AffixEditor : public QWidget {
public:
    // The layout is the prefix label, then the line edit taking all spare width, then the suffix
    // label. A label is added only for a non-empty affix.
    AffixEditor(const QString& prefix, const QString& suffix, QWidget* parent)
        : QWidget(parent), prefix(prefix), suffix(suffix) {
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 2, 0);
        layout->setSpacing(2);
        if (!prefix.isEmpty())
            layout->addWidget(MakeLabel(prefix));
        Text = new QLineEdit(this);
        Text->setFrame(false);
        layout->addWidget(Text, 1);
        if (!suffix.isEmpty())
            layout->addWidget(MakeLabel(suffix));
        // With the line edit as focus proxy, the view's focusing of the editor lands in the text
        // field.
        setFocusProxy(Text);
    }

    // The cell's text without the affixes it shows.
    void SetCellText(QString text) {
        // With suffix " s", the cell text "2.0 s" becomes "2.0". A text that lacks the affix is
        // left whole.
        if (!prefix.isEmpty() && text.startsWith(prefix))
            text.remove(0, prefix.size());
        if (!suffix.isEmpty() && text.endsWith(suffix))
            text.chop(suffix.size());
        Text->setText(text);
        // Selecting all means the first key typed replaces the old value.
        Text->selectAll();
    }
    // The text typed with the affixes around it; the empty text stays empty (no value), and an
    // affix the user typed as well is not doubled.
    [[nodiscard]] QString CellText() const {
        QString text = Text->text();
        // A text of only spaces counts as empty and returns a null string, so no affix is added to
        // it.
        if (text.trimmed().isEmpty())
            return QString();
        // With suffix " s", a typed "3.5" becomes "3.5 s" and a typed "3.5 s" stays as it is. An
        // empty affix always matches, so nothing is added for it.
        if (!text.startsWith(prefix))
            text.prepend(prefix);
        if (!text.endsWith(suffix))
            text.append(suffix);
        return text;
    }

    QLineEdit* Text;

private:
    QLabel* MakeLabel(const QString& text) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        // The label shows the affix trimmed; the layout spacing provides the gap instead.
        label->setText(text.trimmed());
        label->setAccessibleName(text.trimmed());
        return label;
    }

    QString prefix;
    QString suffix;
};
// Painting, sizeHint and the grid's row height all use this size and offset, so the drawn keys and
// the rows agree.
constexpr qreal KeyPointSize = 12;
constexpr int KeyOffset = 2;

// Keys in the display font, 2 pixels right of and below the cell's top left corner; values
// are drawn normally and edited with a pick list where the row has choices.
class RegisterGridDelegate : public QStyledItemDelegate {
public:
    RegisterGridDelegate(bool displayFontKeys, QObject* parent)
        : QStyledItemDelegate(parent), displayFontKeys(displayFontKeys) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Value cells, and keys of a grid without the display font, get the default painting.
        if (!displayFontKeys || index.column() != TRegisterGrid::KeyColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the background, selection and focus from a copy with its text cleared.
        // The key text is then drawn by hand in the display font.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        const QString text = background.text;
        background.text.clear();
        const QWidget* widget = option.widget;
        // Without a widget no background is drawn, but the text still is.
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        painter->save();
        painter->setFont(LcdFont::At(KeyPointSize));
        const bool selected = option.state & QStyle::State_Selected;
        // The pen follows the selection state, so the key stays readable on the highlight.
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect area = option.rect.adjusted(KeyOffset, KeyOffset, 0, 0);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (displayFontKeys && index.column() == TRegisterGrid::KeyColumn) {
            const QFontMetrics metrics(LcdFont::At(KeyPointSize));
            const QString text = index.data(Qt::DisplayRole).toString();
            // The width is the text advance plus 3 * 2 + 4, and the height is the font height plus
            // 4. For example, an advance of 50 gives at least 60 pixels. Growing from the default
            // hint never makes the cell smaller.
            size = size.expandedTo(QSize(metrics.horizontalAdvance(text) + 3 * KeyOffset + 4,
                                         metrics.height() + 2 * KeyOffset));
        }
        return size;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = CreateEditor(parent, option, index);
        // An editor shows the value alone: it goes by the parameter of its row, as the cell does.
        const QString key =
            index.siblingAtColumn(TRegisterGrid::KeyColumn).data().toString().trimmed();
        // AffixEditor declares no Q_OBJECT, so it is recognised with dynamic_cast. The name goes
        // on its line edit, because that is what takes focus.
        if (auto* affixed = dynamic_cast<AffixEditor*>(editor))
            affixed->Text->setAccessibleName(key);
        else if (editor)
            editor->setAccessibleName(key);
        return editor;
    }

    QWidget* CreateEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
        const QStringList choices = index.data(ChoicesRole).toStringList();
        const QString prefix = index.data(PrefixRole).toString();
        const QString suffix = index.data(SuffixRole).toString();
        // Choices win over affixes: a row that has both gets the pick list.
        if (choices.isEmpty() && (!prefix.isEmpty() || !suffix.isEmpty())) {
            auto* editor = new AffixEditor(prefix, suffix, parent);
            // The view watches the editor for Enter, Escape and leaving it.
            editor->Text->installEventFilter(const_cast<RegisterGridDelegate*>(this));
            return editor;
        }
        if (choices.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        // A non-editable combo box allows only the entries on the list.
        list->setEditable(false);
        list->addItems(choices);
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* affixed = dynamic_cast<AffixEditor*>(editor)) {
            affixed->SetCellText(index.data(Qt::EditRole).toString());
            return;
        }
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // When the cell's text is not on the list, findText gives -1 and nothing is selected.
            // setModelData then leaves the cell as it was.
            list->setCurrentIndex(list->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* affixed = dynamic_cast<AffixEditor*>(editor)) {
            model->setData(index, affixed->CellText(), Qt::EditRole);
            return;
        }
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            if (list->currentIndex() >= 0)
                model->setData(index, list->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // The text field of an editor with affixes stands for the whole editor: Enter keeps what
    // was typed, Escape drops it, and leaving the editor keeps it, as in a plain cell.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Events for a combo box, the default editor or anything else go to the base handling.
        auto* text = qobject_cast<QLineEdit*>(object);
        auto* affixed = text ? dynamic_cast<AffixEditor*>(text->parentWidget()) : nullptr;
        if (!affixed)
            return QStyledItemDelegate::eventFilter(object, event);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(affixed);
                emit closeEditor(affixed, QAbstractItemDelegate::NoHint);
                // Returning true consumes the key, so neither the line edit nor the view acts on
                // it again.
                return true;
            }
            if (key == Qt::Key_Escape) {
                // The editor closes without commitData, so the cell keeps its old text.
                emit closeEditor(affixed, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The loop walks up from the widget that now has focus. If focus is still somewhere
            // inside the editor, the editor stays open.
            for (QWidget* focus = QApplication::focusWidget(); focus;
                 focus = focus->parentWidget()) {
                if (focus == affixed)
                    return false;
            }
            emit commitData(affixed);
            emit closeEditor(affixed, QAbstractItemDelegate::NoHint);
        }
        // Returning false lets the line edit process the event as well.
        return false;
    }

private:
    bool displayFontKeys;
};

} // namespace

// The grid starts with no rows and two columns. The delegate is parented to the grid.
TRegisterGrid::TRegisterGrid(Keys keys, QWidget* parent) : QTableWidget(0, 2, parent) {
    setItemDelegate(new RegisterGridDelegate(keys == Keys::DisplayFont, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // The key column fits its contents, and the value column takes the remaining width.
    horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // Rows as high as their texts need, so that short lists fit small panels.
    int rowHeight = fontMetrics().height() + 8;
    if (keys == Keys::DisplayFont) {
        const QFontMetrics metrics(LcdFont::At(KeyPointSize));
        rowHeight = qMax(rowHeight, metrics.height() + 2 * KeyOffset + 2);
    }
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    connect(this, &QTableWidget::currentCellChanged, this, &TRegisterGrid::CurrentCellChanged);
}

void TRegisterGrid::SetTitles(const QString& key, const QString& value) {
    setHorizontalHeaderLabels({key, value});
}

void TRegisterGrid::RemoveRows() {
    // An editor left open would write its text into a row that is gone.
    if (state() == QAbstractItemView::EditingState)
        closePersistentEditor(currentItem());
    // Clearing the current cell first sends a change carrying -1, which CurrentCellChanged drops.
    // So no CellSelected is emitted for a row that is being removed.
    setCurrentCell(-1, -1);
    setRowCount(0);
}

int TRegisterGrid::AppendRow(const QString& key, const QString& value, const QString& registerId) {
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    // The register id is stored on the key item; RegisterId and FindRegister read it from there.
    keyItem->setData(RegisterRole, registerId);
    // A tool tip that looks like markup is shown as markup: the mnemonic is escaped into one.
    keyItem->setToolTip(
        QStringLiteral("<p style='white-space:pre'>%1</p>").arg(key.toHtmlEscaped()));
    // Without ItemIsEditable, the key cell never opens an editor.
    keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, KeyColumn, keyItem);
    auto* valueItem = new QTableWidgetItem(value);
    // This copy is the baseline that IsEdited compares against.
    valueItem->setData(PageTextRole, value);
    valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItem(row, ValueColumn, valueItem);
    return row;
}

void TRegisterGrid::SetRowAffixes(int row, const QString& prefix, const QString& suffix) {
    // For a row out of range, item gives null and nothing is stored.
    if (QTableWidgetItem* valueItem = item(row, ValueColumn)) {
        valueItem->setData(PrefixRole, prefix);
        valueItem->setData(SuffixRole, suffix);
    }
}

void TRegisterGrid::SetRowEditor(int row, bool writable, const QStringList& choices) {
    QTableWidgetItem* valueItem = item(row, ValueColumn);
    if (!valueItem)
        return;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (writable)
        flags |= Qt::ItemIsEditable;
    valueItem->setFlags(flags);
    // Choices are dropped on rows that are not writable, so the delegate, IsReadOnly and EditValue
    // treat such rows as plain read-only.
    valueItem->setData(ChoicesRole, writable ? choices : QStringList());
}

QString TRegisterGrid::Key(int row) const {
    const QTableWidgetItem* keyItem = item(row, KeyColumn);
    return keyItem ? keyItem->text() : QString();
}

QString TRegisterGrid::RegisterId(int row) const {
    const QTableWidgetItem* keyItem = item(row, KeyColumn);
    return keyItem ? keyItem->data(RegisterRole).toString() : QString();
}

int TRegisterGrid::FindRegister(const QString& registerId) const {
    for (int row = 0; row < rowCount(); ++row) {
        // The scan is linear and returns the first row with the id.
        if (RegisterId(row) == registerId)
            return row;
    }
    return -1;
}

QString TRegisterGrid::Value(int row) const {
    // Committing first makes an entry still being typed part of the returned text.
    CommitOpenEditor();
    const QTableWidgetItem* valueItem = item(row, ValueColumn);
    return valueItem ? valueItem->text() : QString();
}

bool TRegisterGrid::IsEdited(int row) const {
    CommitOpenEditor();
    const QTableWidgetItem* valueItem = item(row, ValueColumn);
    // Example: a row appended as "2.0 s" where the user then typed 3.5 now holds "3.5 s". That
    // differs from the baseline, so the row counts as edited.
    return valueItem && valueItem->text() != valueItem->data(PageTextRole).toString();
}

void TRegisterGrid::AcceptEdits() {
    CommitOpenEditor();
    // Copying each current text into PageTextRole makes every row compare equal, so none counts as
    // edited.
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* valueItem = item(row, ValueColumn))
            valueItem->setData(PageTextRole, valueItem->text());
    }
}

// The method is const so that the const readers Value and IsEdited can call it.
void TRegisterGrid::CommitOpenEditor() const {
    if (state() != QAbstractItemView::EditingState)
        return;
    // The view's editors are the children of its viewport; the one open is the one not
    // hidden (a closed editor is hidden until it is deleted). Committing changes the model,
    // not what the grid is, hence the cast.
    auto* self = const_cast<TRegisterGrid*>(this);
    QWidget* editor = nullptr;
    const QList<QWidget*> children =
        viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The last visible direct child of the viewport is taken as the open editor.
    for (QWidget* candidate : children) {
        if (!candidate->isHidden())
            editor = candidate;
    }
    if (!editor)
        return;
    // commitData writes the editor's text through the delegate's setModelData. closeEditor then
    // ends the editing state.
    self->commitData(editor);
    self->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TRegisterGrid::EditValue(int row, const QString& text) {
    QTableWidgetItem* valueItem = item(row, ValueColumn);
    if (!valueItem || !(valueItem->flags() & Qt::ItemIsEditable))
        return false;
    const QStringList choices = Choices(row);
    // With choices {"On", "Off"}, "On" is accepted and "on" is refused, because the comparison is
    // case-sensitive.
    if (!choices.isEmpty() && !choices.contains(text))
        return false;
    // Only the text changes and the baseline stays, so IsEdited reports the row afterwards if the
    // text differs.
    valueItem->setText(text);
    return true;
}

bool TRegisterGrid::IsReadOnly(int row) const {
    const QTableWidgetItem* valueItem = item(row, ValueColumn);
    // A pick-list row counts as read-only here and as editable in IsEditable.
    return !valueItem || !(valueItem->flags() & Qt::ItemIsEditable) ||
           !valueItem->data(ChoicesRole).toStringList().isEmpty();
}

bool TRegisterGrid::IsEditable(int row) const {
    const QTableWidgetItem* valueItem = item(row, ValueColumn);
    return valueItem && (valueItem->flags() & Qt::ItemIsEditable);
}

QStringList TRegisterGrid::Choices(int row) const {
    const QTableWidgetItem* valueItem = item(row, ValueColumn);
    return valueItem ? valueItem->data(ChoicesRole).toStringList() : QStringList();
}

// Keys are compared exactly, including case and spaces.
int TRegisterGrid::FindKey(const QString& key) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (Key(row) == key)
            return row;
    }
    return -1;
}

void TRegisterGrid::CurrentCellChanged(int row, int column, int, int) {
    // Row or column -1 comes from a cleared current cell, as in RemoveRows.
    if (row < 0 || column < 0)
        return;
    // The signal passes the column first, the reverse of Qt's currentCellChanged.
    emit CellSelected(column, row);
}
