#pragma once

#include <QWidget>

class TFrameFeatures;
class TFramePage;

// What the main window shows for the search, configuration and batch pages: the feature bar
// on top and the page below it. A new container is made for every page switch.
class TContainerFeatures : public QWidget {
    Q_OBJECT
public:
    explicit TContainerFeatures(QWidget* parent);

    // Puts the page into the area below the bar; the container owns it from then on.
    void SetPage(TFramePage* page);
    [[nodiscard]] TFrameFeatures* Bar() const { return FeaturesBar; }

private:
    TFrameFeatures* FeaturesBar;
    QWidget* PanelFrame;
};
