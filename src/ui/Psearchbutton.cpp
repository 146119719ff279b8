#include "ui/Psearchbutton.h"

#include "ui/Pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int PictureSize = 128;
}

TContainerSearchButton::TContainerSearchButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContainerSearchButton"));
    // Five columns and four rows of equal share; the button in the middle of the second row,
    // its caption under it.
    auto* grid = new QGridLayout(this);
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, 1);
    for (int row = 0; row < 4; ++row)
        grid->setRowStretch(row, 1);

    ButtonSearch = new QToolButton(this);
    // Not "ButtonSearch": the feature bar above the page has a button of that name.
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearchDevice"));
    ButtonSearch->setAutoRaise(true);
    ButtonSearch->setIcon(QIcon(Pictures::SearchPicture(PictureSize)));
    ButtonSearch->setIconSize(QSize(PictureSize, PictureSize));
    ButtonSearch->setCursor(Qt::PointingHandCursor);
    grid->addWidget(ButtonSearch, 1, 2, Qt::AlignCenter);

    LabelSearch = new QLabel(this);
    LabelSearch->setTextFormat(Qt::PlainText);
    LabelSearch->setObjectName(QStringLiteral("LabelSearch"));
    LabelSearch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelSearch->setWordWrap(true);
    QFont font = LabelSearch->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    LabelSearch->setFont(font);
    // The caption may be wider than one fifth of the page.
    grid->addWidget(LabelSearch, 2, 1, 1, 3);

    connect(ButtonSearch, &QToolButton::clicked, this, &TContainerSearchButton::SearchClicked);
}

void TContainerSearchButton::SetCaption(const QString& text) {
    LabelSearch->setText(text);
    // The picture button is named by the caption under it.
    ButtonSearch->setAccessibleName(text);
}

void TContainerSearchButton::SetSearchEnabled(bool enabled) {
    ButtonSearch->setEnabled(enabled);
}
