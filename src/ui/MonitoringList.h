#pragma once

#include "ui/RegisterGrid.h"

#include <QFontMetrics>

// The monitoring grid of the configuration page: keys "Name (MNEMONIC)", live values beside
// them, in a narrow pane. The value column gets the width of its texts as long as the key
// column keeps room for the mnemonics; a key that does not fit is shortened in its name and
// keeps its mnemonic, or, where not even two letters of the name fit, shows the mnemonic
// alone. The whole key is the row's tool tip.
class TMonitoringList : public TRegisterGrid {
    Q_OBJECT
public:
    explicit TMonitoringList(QWidget* parent);
    ~TMonitoringList() override;

    // The key as drawn in a cell with room for width pixels of text.
    static QString ShortenedKey(const QString& key, const QFontMetrics& metrics, int width);
    // The key of the row as it is drawn now.
    [[nodiscard]] QString ShownKey(int row) const;
    // Room for text in a cell of the column, without the cell's margins.
    [[nodiscard]] int TextWidth(int column) const;
    // The width the list needs to show every key and value whole.
    [[nodiscard]] int WidthForWholeRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScheduleArrange();
    void ArrangeColumns();
    [[nodiscard]] int CellPadding() const;

    bool arrangeScheduled = false;
};
