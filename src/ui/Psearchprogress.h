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
    // The same with the bar at the share done of total (total 0 counts as 1).
    void ShowShare(const QString& text, int done, int total);
    [[nodiscard]] int MaximumPosition() const;
    // The bar empty, no status and every button hidden.
    void Clear();
    void FillBar();
    [[nodiscard]] QString Status() const;
    void SetStatus(const QString& text);

    void OfferRetry(const QString& caption);
    void SetRetryEnabled(bool enabled);
    // The scan button shown with its caption, the cancel button hidden.
    void OfferScan(const QString& caption);
    // While a scan runs: the scan button hidden, the cancel button shown and focused.
    void ShowScanRunning(const QString& cancelCaption);
    void HideScanButtons();

signals:
    void RetryClicked();
    // Offered when the search found no communication: looks for the device at other line
    // settings and addresses. CancelScanClicked stops that scan.
    void ScanClicked();
    void CancelScanClicked();

private:
    QProgressBar* ProgressStatus;
    QLabel* LabelStatus;
    QCommandLinkButton* ButtonConfigure;
    QCommandLinkButton* ButtonRetry;
    QCommandLinkButton* ButtonScan;
    QPushButton* ButtonCancelScan;
};
