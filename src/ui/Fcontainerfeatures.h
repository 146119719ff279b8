#pragma once

#include <QWidget>

class TFormMain;
class TFrameFeatures;
class TFramePage;

// What the main window shows for the search, configuration and batch pages: the feature bar
// on top and the page below it. A new container is made for every page switch.
class TContainerFeatures : public QWidget {
    Q_OBJECT
public:
    TContainerFeatures(TFormMain& main, QWidget* parent);

    // Puts the page into the area below the bar; the container owns it from then on.
    void SetPage(TFramePage* page);

    TFrameFeatures* FeaturesBar;
    QWidget* PanelFrame;

private:
    void FeaturesBarButtonStartClick();
    void FeaturesBarButtonCommunicationClick();
    void FeaturesBarButtonOptionsClick();
    void FeaturesBarButtonSearchClick();
    void FeaturesBarButtonConfigurateClick();
    void FeaturesBarButtonWriteClick();
    void FeaturesBarButtonBatchClick();
    void FeaturesBarButtonAboutClick();

    TFormMain& main;
};
