#pragma once

#include <QWidget>

class QCommandLinkButton;
class QLabel;
class QProgressBar;
class QPushButton;

// The bottom area of the search page: a progress bar from 0 to 100, a status line under it
// and two command buttons, both hidden at first. The search page never shows ButtonConfigure;
// ButtonRetry appears in its device view.
class TContainerProgress : public QWidget {
    Q_OBJECT
public:
    explicit TContainerProgress(QWidget* parent);

    // One report of a running operation: the text of the step and the bar's position.
    void ShowProgress(const QString& text, int position);

    QProgressBar* ProgressStatus;
    QLabel* LabelStatus;
    QCommandLinkButton* ButtonConfigure;
    QCommandLinkButton* ButtonRetry;
    // Offered when the search found no communication: looks for the device at other line
    // settings and addresses. ButtonCancelScan stops that scan.
    QCommandLinkButton* ButtonScan;
    QPushButton* ButtonCancelScan;
};
