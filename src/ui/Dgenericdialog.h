#pragma once

#include "foundation/StringsList.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The program's one dialog for yes/no questions, OK/cancel confirmations and single-field
// prompts. Result 1 for the positive button, 2 for the negative one, Escape or closing.
class TDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultPositive = 1;
    static constexpr int ResultNegative = 2;

    // dialogButtons: 0 yes/no, 1 OK/cancel, other values leave the buttons without caption.
    // dialogLayout: 0 input row shown, 1 message only, other values as 0.
    TDialog(QWidget* owner, int dialogButtons, int dialogLayout);

    void SetTextIds(StringsList::String title, StringsList::String message,
                    StringsList::String fieldLabel);
    // Texts that come from description files: each is translated first.
    void SetTexts(const QString& title, const QString& message, const QString& fieldLabel);
    void SetInput(const QString& text);
    // Typing replaces the input's text.
    void SelectInput();
    [[nodiscard]] QString GetInput() const;

    // The confirmation a write rule asks for: OK and Cancel with the rule's message, no owner.
    static bool ConfirmBeforeWrite(const QString& message);

    void reject() override;

private:
    QLabel* LabelText;
    QLabel* LabelEdit;
    QLineEdit* EditInput;
    QPushButton* ButtonPositive;
    QPushButton* ButtonNegative;

    void ApplyTexts(const QString& title, const QString& message, const QString& fieldLabel);
};
