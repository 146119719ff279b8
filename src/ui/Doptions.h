#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The four user preferences: what happens to unwritten changes and to the configuration file
// when a page is left, the language, and the device password.
class TFormOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFormOptions(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* GroupConfiguration;
    QButtonGroup* ConfigurationItems;
    QRadioButton* ConfigurationItem[3];
    QGroupBox* GroupFiles;
    QButtonGroup* FilesItems;
    QRadioButton* FilesItem[2];
    QGroupBox* GroupInterface;
    QLabel* LabelLanguage;
    QComboBox* ComboLanguage;
    QGroupBox* GroupBox1;
    QLabel* LabelPassword;
    QLineEdit* EditPassword;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    void TranslateCaptions();
    void ButtonOkClick();
};
