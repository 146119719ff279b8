#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The search view of the search page: a large search button in the middle of the page and a
// caption under it.
class TContainerSearchButton : public QWidget {
    Q_OBJECT
public:
    explicit TContainerSearchButton(QWidget* parent);

    void SetCaption(const QString& text);
    // Off while a search or a scan runs.
    void SetSearchEnabled(bool enabled);

signals:
    void SearchClicked();

private:
    QToolButton* ButtonSearch;
    QLabel* LabelSearch;
};
