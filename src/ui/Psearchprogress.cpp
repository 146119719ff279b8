/*
 * The bottom strip of the search page: a progress bar, a status line and a column of command
 * buttons, all centred in the middle of three grid columns. Callers report steps through
 * ShowProgress or ShowShare and reset everything with Clear. The scan and cancel buttons swap
 * places through OfferScan and ShowScanRunning, so at most one of the two is visible at a time.
 * Clicks on the retry, scan and cancel buttons leave the widget only as its own signals.
 */
#include "ui/Psearchprogress.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <QCommandLinkButton>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Every control is parented to this widget. The buttons start hidden and appear only through the
// Offer and Show methods.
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
    // ShowShare, ShowProgress, Clear, FillBar and MaximumPosition all read the range back from the
    // bar, so changing it here is enough to change it for all of them.
    ProgressStatus->setRange(0, 100);
    ProgressStatus->setValue(0);
    ProgressStatus->setTextVisible(false);
    column->addWidget(ProgressStatus);

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setAlignment(Qt::AlignCenter);
    LabelStatus->setWordWrap(true);
    // Reasons from the system (program names) are shown as they are.
    LabelStatus->setTextFormat(Qt::PlainText);
    column->addWidget(LabelStatus);

    ButtonConfigure = new QCommandLinkButton(this);
    ButtonConfigure->setObjectName(QStringLiteral("ButtonConfigure"));
    ButtonConfigure->hide();
    // The horizontal centring keeps each button at its natural width instead of stretching it
    // across the column.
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
    // The trailing stretch holds the controls at the top of the column when the strip is taller
    // than they need.
    column->addStretch(1);

    // Re-emitting the clicks as this widget's signals keeps the buttons private. ButtonConfigure
    // is connected to nothing here.
    connect(ButtonRetry, &QCommandLinkButton::clicked, this, &TContainerProgress::RetryClicked);
    connect(ButtonScan, &QCommandLinkButton::clicked, this, &TContainerProgress::ScanClicked);
    connect(ButtonCancelScan, &QPushButton::clicked, this, &TContainerProgress::CancelScanClicked);
}

void TContainerProgress::ShowProgress(const QString& text, int position) {
    LabelStatus->setText(text);
    // Positions may pass the maximum with many descriptions; the bar stays full then.
    ProgressStatus->setValue(
        qBound(ProgressStatus->minimum(), position, ProgressStatus->maximum()));
}

void TContainerProgress::ShowShare(const QString& text, int done, int total) {
    const int minimum = ProgressStatus->minimum();
    // Multiplying before dividing keeps integer precision: done 3 of total 8 gives 0 + 100 * 3 / 8
    // = 37. A total of 0 becomes 1, so nothing is divided by zero. A done greater than total
    // overshoots the maximum and is then clamped by ShowProgress.
    ShowProgress(text, minimum + (ProgressStatus->maximum() - minimum) * done / qMax(1, total));
}

int TContainerProgress::MaximumPosition() const {
    return ProgressStatus->maximum();
}

void TContainerProgress::Clear() {
    ProgressStatus->setValue(ProgressStatus->minimum());
    // The bar shows no text of its own. Named here, as every search view starts (also after a
    // change of language), so that a screen reader says what progresses.
    ProgressStatus->setAccessibleName(Ctranslationcontroller::GetString(TextId::SearchProgress));
    LabelStatus->clear();
    ButtonConfigure->hide();
    ButtonRetry->hide();
    // This hides both the scan button and the cancel button.
    HideScanButtons();
}

void TContainerProgress::FillBar() {
    ProgressStatus->setValue(ProgressStatus->maximum());
}

QString TContainerProgress::Status() const {
    return LabelStatus->text();
}

void TContainerProgress::SetStatus(const QString& text) {
    LabelStatus->setText(text);
}

// The retry button stays shown until Clear hides it. SetRetryEnabled only greys it out and never
// hides it.
void TContainerProgress::OfferRetry(const QString& caption) {
    ButtonRetry->setText(caption);
    ButtonRetry->show();
}

void TContainerProgress::SetRetryEnabled(bool enabled) {
    ButtonRetry->setEnabled(enabled);
}

void TContainerProgress::OfferScan(const QString& caption) {
    ButtonScan->setText(caption);
    ButtonScan->show();
    ButtonCancelScan->hide();
}

void TContainerProgress::ShowScanRunning(const QString& cancelCaption) {
    ButtonScan->hide();
    ButtonCancelScan->setText(cancelCaption);
    ButtonCancelScan->show();
    // The cancel button takes focus, so the keyboard can stop the scan at once. The scan button
    // that may have held focus is hidden at this point.
    ButtonCancelScan->setFocus();
}

void TContainerProgress::HideScanButtons() {
    ButtonScan->hide();
    ButtonCancelScan->hide();
}
