#include "ui/Fsearch.h"

#include "foundation/Ctranslationcontroller.h"
#include "ui/Fmain.h"

#include <QLabel>
#include <QVBoxLayout>

TFrameSearch::TFrameSearch(TFormMain& main, QWidget* parent)
    : TFramePage(Kind::Search, parent), main(main) {
    setObjectName(QStringLiteral("FrameSearch"));
    auto* layout = new QVBoxLayout(this);
    LabelSearch = new QLabel(this);
    LabelSearch->setObjectName(QStringLiteral("LabelSearch"));
    LabelSearch->setAlignment(Qt::AlignCenter);
    LabelSearch->setWordWrap(true);
    layout->addWidget(LabelSearch);
}

void TFrameSearch::EnterSearchView() {
    LabelSearch->setText(Ctranslationcontroller::GetString(48));
    main.UpdateFeatureButtons();
}

void TFrameSearch::EnterDeviceView() {
    main.UpdateFeatureButtons();
}

void TFrameSearch::TranslateCaptions() {
    EnterSearchView();
}
