/*
 * Stacks the feature bar over a page area with no margins or spacing; SetPage reparents a given
 * page into that area and adds it to the area's layout.
 */
#include "ui/Fcontainerfeatures.h"

#include "ui/Ffeatures.h"
#include "ui/Fpage.h"

#include <QVBoxLayout>

TContainerFeatures::TContainerFeatures(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContainerFeatures"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FeaturesBar = new TFrameFeatures(this);
    layout->addWidget(FeaturesBar);
    PanelFrame = new QWidget(this);
    // Not "PanelFrame": the main window's own panel has that name.
    PanelFrame->setObjectName(QStringLiteral("PanelPage"));
    auto* pageLayout = new QVBoxLayout(PanelFrame);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the page area all the height the bar does not take.
    layout->addWidget(PanelFrame, 1);
}

void TContainerFeatures::SetPage(TFramePage* page) {
    page->setParent(PanelFrame);
    PanelFrame->layout()->addWidget(page);
}
