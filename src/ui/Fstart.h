#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

// The start page: the program's title and version and the three tasks a user starts from.
// It fills the window; there is no feature bar above it.
class TFrameStart : public QFrame {
    Q_OBJECT
public:
    explicit TFrameStart(QWidget* parent);

    // The version caption and the buttons' captions and texts, in the active language.
    void TranslateCaptions();

signals:
    void CommunicationRequested();
    void ConfigureRequested();
    void BatchRequested();
    // "Open offline…": a saved configuration file, without a device.
    void OfflineRequested();

private:
    QWidget* PanelTitle;
    QLabel* ImageLogo;
    QLabel* LabelTitle;
    QLabel* LabelVersionCaption;
    QLabel* LabelVersionNumber;
    QToolButton* ButtonComm;
    QLabel* LabelCommButton;
    QLabel* MemoComm;
    QToolButton* ButtonConfig;
    QLabel* LabelConfigButton;
    QLabel* MemoConfig;
    QPushButton* ButtonOffline;
    QToolButton* ButtonBatch;
    QLabel* LabelBatchButton;
    QLabel* MemoBatch;
    QLabel* LinkLabel1;

    QWidget* MakeTask(const QString& name, QToolButton*& button, QLabel*& label, QLabel*& memo);
    void LinkLabel1LinkClick(const QString& address);
};
