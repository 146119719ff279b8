#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The serial port and line settings that every Modbus operation uses.
class TFormConnectionParameters : public QDialog {
    Q_OBJECT
public:
    explicit TFormConnectionParameters(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* GroupSerial;
    QLabel* LabelPort;
    QComboBox* ComboPort;
    QLabel* LabelSecondBits;
    QComboBox* ComboSecondBits;
    QLabel* LabelDataBits;
    QComboBox* ComboDataBits;
    QLabel* LabelParity;
    QComboBox* ComboParity;
    QLabel* LabelStopBits;
    QComboBox* ComboStopBits;
    QLabel* LabelEcho;
    QComboBox* ComboEcho;
    QGroupBox* GroupModbus;
    QLabel* LabelAddress;
    QLineEdit* EditAddress;
    QLabel* LabelTimeout;
    QLineEdit* EditTimeout;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    void TranslateCaptions();
    void AlignFields();
    void LoadControls();
    void ButtonOkClick();
};
