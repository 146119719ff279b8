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

    QToolButton* ButtonSearch;
    QLabel* LabelSearch;
};
