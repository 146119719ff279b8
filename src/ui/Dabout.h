#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's title and version and the device models the catalogue knows.
class TDialogAbout : public QDialog {
    Q_OBJECT
public:
    explicit TDialogAbout(QWidget* owner);

    // One line per known model: its name in the active language, " - f" firmware, " - v"
    // version.
    static QStringList DeviceLines();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* LabelName;
    QLabel* LabelVersion;
    QLabel* LabelVersionNumber;
    QLabel* LabelLicence;
    QGroupBox* GroupDevices;
    QPlainTextEdit* MemoDevices;
    QPushButton* ButtonOk;

    void TranslateCaptions();
};
