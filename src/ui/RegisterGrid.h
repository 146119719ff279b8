#pragma once

#include <QStringList>
#include <QTableWidget>

// A two-column key/value grid of registers: the key (a mnemonic or a name) and the value's
// display text. Per row the value is typed, picked from a list, or read-only. The grids of
// the register pages draw their keys in the display font; the monitoring list does not.
class TRegisterGrid : public QTableWidget {
    Q_OBJECT
public:
    enum class Keys { DisplayFont, Normal };
    enum Column { KeyColumn = 0, ValueColumn = 1 };

    TRegisterGrid(Keys keys, QWidget* parent);

    void SetTitles(const QString& key, const QString& value);
    void RemoveRows();
    // Appends a row for a register, typed into until SetRowEditor says otherwise; returns its
    // index.
    int AppendRow(const QString& key, const QString& value, const QString& registerId = QString());
    // A writable row without choices is typed into, a writable one with choices offers them in
    // a pick list (never typed into), any other row is read-only.
    void SetRowEditor(int row, bool writable, const QStringList& choices);
    // The prefix and suffix of a typed row's value (a unit): its editor shows them beside the
    // text being typed, and puts them back around it.
    void SetRowAffixes(int row, const QString& prefix, const QString& suffix);

    [[nodiscard]] QString Key(int row) const;
    // The register the row was filled for.
    [[nodiscard]] QString RegisterId(int row) const;
    // The row filled for the register; -1 when none.
    [[nodiscard]] int FindRegister(const QString& registerId) const;
    // The row's text, with what the user is still typing into it counted as entered.
    [[nodiscard]] QString Value(int row) const;
    // Whether the user changed the row's text from the one the page put there (by AppendRow or
    // since the last AcceptEdits). A cell whose text has no value to show is not an edit.
    [[nodiscard]] bool IsEdited(int row) const;
    // The texts shown now become the ones the page put there: nothing counts as edited.
    void AcceptEdits();
    // Ends the editor open on a cell, keeping what was typed or picked in it: every reading
    // of the grid does this first, so an entry not yet confirmed with Enter is not lost.
    void CommitOpenEditor() const;
    // What a user's edit does: the text typed, or the choice picked, becomes the cell's text.
    // False (and nothing changes) on a row without an editor or for a text not on its list.
    bool EditValue(int row, const QString& text);
    // Not typed into: a row without an editor, or one with a pick list.
    [[nodiscard]] bool IsReadOnly(int row) const;
    // Typed into or picked from a list: only such a row can hold a user's edit.
    [[nodiscard]] bool IsEditable(int row) const;
    [[nodiscard]] QStringList Choices(int row) const;
    // The first data row whose key equals the text exactly; -1 when none.
    [[nodiscard]] int FindKey(const QString& key) const;

signals:
    // A cell became the current one by a click or the keyboard.
    void CellSelected(int column, int row);

private:
    void CurrentCellChanged(int row, int column, int previousRow, int previousColumn);
};
