#pragma once

#include <QDialog>

class QComboBox;
class QFormLayout;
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
    QFormLayout* SerialForm;
    // Serial port or network; the network rows replace the port row.
    QLabel* LabelConnection;
    QComboBox* ComboConnection;
    // The network ports last confirmed here; choosing one fills the fields below.
    QLabel* LabelRecent;
    QComboBox* ComboRecent;
    QLabel* LabelPort;
    QComboBox* ComboPort;
    QLabel* LabelNetworkKind;
    QComboBox* ComboNetworkKind;
    QLabel* LabelHost;
    QLineEdit* EditHost;
    QLabel* LabelTcpPort;
    QLineEdit* EditTcpPort;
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
    void ShowConnectionRows();
    void LoadRecentPorts();
    void ShowNetworkPort(const QString& portName);
    void ShowRecentChoice();
    // The network port the fields name (tcp://HOST[:PORT] or rtu+tcp://HOST:PORT).
    [[nodiscard]] QString NetworkPortName() const;
    void ButtonOkClick();
};
