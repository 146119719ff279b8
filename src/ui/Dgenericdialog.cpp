/*
 * Builds the program's general dialog as a fixed-size column: a wrapped plain-text message, an
 * optional caption-and-input row, and two buttons on the right. The constructor picks the button
 * captions from dialogButtons and hides the input row when dialogLayout is 1. SetTextIds looks its
 * texts up by id and SetTexts translates the ones it is given; both fill the window through
 * ApplyTexts. Each way out (either button, Escape or closing) ends through done(), so the result
 * is always ResultPositive or ResultNegative.
 */
#include "ui/Dgenericdialog.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/UserPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TextWidth = 384;
constexpr int TextMinimumHeight = 39;
constexpr int InputWidth = 274;
const QSize ButtonSize(105, 25);
} // namespace

TDialog::TDialog(QWidget* owner, int dialogButtons, int dialogLayout) : QDialog(owner) {
    setObjectName(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint, so a longer message makes it
    // taller and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    LabelText = new QLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    // Plain text, so a message taken from a description file is never read as rich text.
    LabelText->setTextFormat(Qt::PlainText);
    LabelText->setWordWrap(true);
    LabelText->setFixedWidth(TextWidth);
    LabelText->setMinimumHeight(TextMinimumHeight);
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelText->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(LabelText);

    auto* inputRow = new QHBoxLayout;
    LabelEdit = new QLabel(this);
    LabelEdit->setTextFormat(Qt::PlainText);
    LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
    EditInput = new QLineEdit(this);
    EditInput->setObjectName(QStringLiteral("EditInput"));
    EditInput->setFixedWidth(InputWidth);
    // The buddy lets a shortcut in the field caption move focus to the input.
    LabelEdit->setBuddy(EditInput);
    inputRow->addWidget(LabelEdit, 1);
    inputRow->addWidget(EditInput);
    layout->addLayout(inputRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    ButtonPositive = new QPushButton(this);
    ButtonPositive->setObjectName(QStringLiteral("ButtonPositive"));
    ButtonPositive->setMinimumSize(ButtonSize);
    // The default button is pressed by Enter, also while typing in the input.
    ButtonPositive->setDefault(true);
    ButtonNegative = new QPushButton(this);
    ButtonNegative->setObjectName(QStringLiteral("ButtonNegative"));
    ButtonNegative->setMinimumSize(ButtonSize);
    buttonRow->addWidget(ButtonPositive);
    buttonRow->addWidget(ButtonNegative);
    layout->addLayout(buttonRow);

    using Ctranslationcontroller::GetString;
    // Any other value of dialogButtons leaves both buttons without caption.
    if (dialogButtons == 0) {
        ButtonPositive->setText(GetString(TextId::Yes));
        ButtonNegative->setText(GetString(TextId::No));
    } else if (dialogButtons == 1) {
        ButtonPositive->setText(GetString(TextId::Ok));
        ButtonNegative->setText(GetString(TextId::Cancel));
    }
    if (dialogLayout == 1) {
        LabelEdit->hide();
        EditInput->hide();
    }

    connect(ButtonPositive, &QPushButton::clicked, this, [this] { done(ResultPositive); });
    connect(ButtonNegative, &QPushButton::clicked, this, [this] { done(ResultNegative); });
}

// Escape and closing the window both call reject(); without this override they would end with
// QDialog::Rejected (0) instead of ResultNegative (2), and a caller that compares with
// ResultNegative would not see them.
void TDialog::reject() {
    done(ResultNegative);
}

void TDialog::ApplyTexts(const QString& title, const QString& message, const QString& fieldLabel) {
    setWindowTitle(title);
    LabelText->clear();
    LabelText->setText(message);
    LabelEdit->setText(fieldLabel);
}

void TDialog::SetTextIds(StringsList::String title, StringsList::String message,
                         StringsList::String fieldLabel) {
    using Ctranslationcontroller::GetString;
    ApplyTexts(GetString(title), GetString(message), GetString(fieldLabel));
}

void TDialog::SetTexts(const QString& title, const QString& message, const QString& fieldLabel) {
    using Ctranslationcontroller::TranslateText;
    ApplyTexts(TranslateText(title), TranslateText(message), TranslateText(fieldLabel));
}

void TDialog::SetInput(const QString& text) {
    EditInput->setText(text);
}

void TDialog::SelectInput() {
    EditInput->selectAll();
}

QString TDialog::GetInput() const {
    return EditInput->text();
}

bool TDialog::ConfirmBeforeWrite(const QString& message) {
    // OK and Cancel with the message only; the title and the field caption stay empty.
    TDialog dialog(nullptr, 1, 1);
    dialog.SetTexts(QString(), message, QString());
    // Cancel, Escape and closing all give ResultNegative, so each counts as no confirmation.
    return UserPrompts::Exec(dialog) == ResultPositive;
}
