#include "ui/Fcontainerfeatures.h"

#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fpage.h"

#include <QToolButton>
#include <QVBoxLayout>

TContainerFeatures::TContainerFeatures(TFormMain& main, QWidget* parent)
    : QWidget(parent), main(main) {
    setObjectName(QStringLiteral("ContainerFeatures"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FeaturesBar = new TFrameFeatures(this);
    layout->addWidget(FeaturesBar);
    PanelFrame = new QWidget(this);
    PanelFrame->setObjectName(QStringLiteral("PanelFrame"));
    auto* pageLayout = new QVBoxLayout(PanelFrame);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelFrame, 1);

    connect(FeaturesBar->ButtonStart, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonStartClick);
    connect(FeaturesBar->ButtonCommunication, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonCommunicationClick);
    connect(FeaturesBar->ButtonOptions, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonOptionsClick);
    connect(FeaturesBar->ButtonSearch, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonSearchClick);
    connect(FeaturesBar->ButtonConfigurate, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonConfigurateClick);
    connect(FeaturesBar->ButtonWrite, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonWriteClick);
    connect(FeaturesBar->ButtonBatch, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonBatchClick);
    connect(FeaturesBar->ButtonAbout, &QToolButton::clicked, this,
            &TContainerFeatures::FeaturesBarButtonAboutClick);
}

void TContainerFeatures::SetPage(TFramePage* page) {
    page->setParent(PanelFrame);
    PanelFrame->layout()->addWidget(page);
}

void TContainerFeatures::FeaturesBarButtonStartClick() {
    main.ShowStartPage();
}

void TContainerFeatures::FeaturesBarButtonCommunicationClick() {
    main.ShowConnectionDialog();
}

void TContainerFeatures::FeaturesBarButtonOptionsClick() {
    main.ShowOptionsDialog();
}

void TContainerFeatures::FeaturesBarButtonSearchClick() {
    main.ShowSearchPage();
}

void TContainerFeatures::FeaturesBarButtonConfigurateClick() {
    main.ShowConfigurationPage();
}

void TContainerFeatures::FeaturesBarButtonWriteClick() {
    main.WriteCommand();
}

void TContainerFeatures::FeaturesBarButtonBatchClick() {
    main.BatchCommand();
}

void TContainerFeatures::FeaturesBarButtonAboutClick() {
    main.ShowAboutDialog();
}
