#include "ui/Fcontainerfeatures.h"

#include "ui/ErrorReport.h"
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
    ErrorReport::AtSlot(this, [this] { main.ShowStartPage(); });
}

void TContainerFeatures::FeaturesBarButtonCommunicationClick() {
    ErrorReport::AtSlot(this, [this] { main.ShowConnectionDialog(); });
}

void TContainerFeatures::FeaturesBarButtonOptionsClick() {
    ErrorReport::AtSlot(this, [this] { main.ShowOptionsDialog(); });
}

void TContainerFeatures::FeaturesBarButtonSearchClick() {
    ErrorReport::AtSlot(this, [this] { main.ShowSearchPage(); });
}

void TContainerFeatures::FeaturesBarButtonConfigurateClick() {
    ErrorReport::AtSlot(this, [this] { main.ShowConfigurationPage(); });
}

void TContainerFeatures::FeaturesBarButtonWriteClick() {
    ErrorReport::AtSlot(this, [this] { main.WriteCommand(); });
}

void TContainerFeatures::FeaturesBarButtonBatchClick() {
    ErrorReport::AtSlot(this, [this] { main.BatchCommand(); });
}

void TContainerFeatures::FeaturesBarButtonAboutClick() {
    ErrorReport::AtSlot(this, [this] { main.ShowAboutDialog(); });
}
