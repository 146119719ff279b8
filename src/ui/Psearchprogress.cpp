#include "ui/Psearchprogress.h"

#include <QCommandLinkButton>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TContainerProgress::TContainerProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContainerProgress"));
    // One centre column of two thirds of the width, the four controls stacked in it.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 1);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    grid->addLayout(column, 0, 1);

    ProgressStatus = new QProgressBar(this);
    ProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    ProgressStatus->setRange(0, 100);
    ProgressStatus->setValue(0);
    ProgressStatus->setTextVisible(false);
    column->addWidget(ProgressStatus);

    LabelStatus = new QLabel(this);
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setAlignment(Qt::AlignCenter);
    LabelStatus->setWordWrap(true);
    // Reasons from the system (program names) are shown as they are.
    LabelStatus->setTextFormat(Qt::PlainText);
    column->addWidget(LabelStatus);

    ButtonConfigure = new QCommandLinkButton(this);
    ButtonConfigure->setObjectName(QStringLiteral("ButtonConfigure"));
    ButtonConfigure->hide();
    column->addWidget(ButtonConfigure, 0, Qt::AlignHCenter);

    ButtonRetry = new QCommandLinkButton(this);
    ButtonRetry->setObjectName(QStringLiteral("ButtonRetry"));
    ButtonRetry->hide();
    column->addWidget(ButtonRetry, 0, Qt::AlignHCenter);

    ButtonScan = new QCommandLinkButton(this);
    ButtonScan->setObjectName(QStringLiteral("ButtonScan"));
    ButtonScan->hide();
    column->addWidget(ButtonScan, 0, Qt::AlignHCenter);

    ButtonCancelScan = new QPushButton(this);
    ButtonCancelScan->setObjectName(QStringLiteral("ButtonCancelScan"));
    ButtonCancelScan->hide();
    column->addWidget(ButtonCancelScan, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void TContainerProgress::ShowProgress(const QString& text, int position) {
    LabelStatus->setText(text);
    // Positions may pass the maximum with many descriptions; the bar stays full then.
    ProgressStatus->setValue(
        qBound(ProgressStatus->minimum(), position, ProgressStatus->maximum()));
}
