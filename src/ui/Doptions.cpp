/*
 * Shows and stores the user preferences: two radio groups (three choices for unwritten changes,
 * two for the configuration file), a language list and a digits-only device password. Each radio
 * button's id in its QButtonGroup is its position, which is the number the configuration
 * controller stores. showEvent loads the stored values and translates the captions each time the
 * dialog is shown. OK writes all four values back and accepts the dialog, while Cancel rejects it
 * and stores nothing.
 */
#include "ui/Doptions.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/ErrorReport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int DesignWidth = 281;

// Selects the item at position; a position without an item leaves none selected.
void SelectItem(QButtonGroup* group, int position) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is turned off while
    // the buttons are set. This lets a stored number without a button, such as 5, leave all of
    // them unchecked.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == position);
    group->setExclusive(true);
}

QRadioButton* AddItem(QGroupBox* box, QButtonGroup* group, int position) {
    auto* item = new QRadioButton(box);
    // For example, "GroupConfigurationItem2" for the third choice in the configuration group.
    item->setObjectName(box->objectName() + QStringLiteral("Item") + QString::number(position));
    // The id is the position, so checkedId() gives back the stored number directly, or -1 when no
    // button is checked.
    group->addButton(item, position);
    box->layout()->addWidget(item);
    return item;
}

} // namespace

TFormOptions::TFormOptions(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormOptions"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    // These Portuguese captions are replaced by TranslateCaptions whenever the dialog is shown.
    GroupConfiguration = new QGroupBox(QStringLiteral("Configuração"), this);
    GroupConfiguration->setObjectName(QStringLiteral("GroupConfiguration"));
    // 281 minus the layout's 12-pixel margins on both sides gives 257.
    GroupConfiguration->setMinimumWidth(DesignWidth - 24);
    // The layout is installed on the group by being created with it as parent; AddItem reaches it
    // through box->layout().
    new QVBoxLayout(GroupConfiguration);
    ConfigurationItems = new QButtonGroup(this);
    for (int position = 0; position < 3; ++position)
        ConfigurationItem[position] = AddItem(GroupConfiguration, ConfigurationItems, position);
    layout->addWidget(GroupConfiguration);

    GroupFiles = new QGroupBox(QStringLiteral("Arquivos"), this);
    GroupFiles->setObjectName(QStringLiteral("GroupFiles"));
    new QVBoxLayout(GroupFiles);
    FilesItems = new QButtonGroup(this);
    for (int position = 0; position < 2; ++position)
        FilesItem[position] = AddItem(GroupFiles, FilesItems, position);
    layout->addWidget(GroupFiles);

    GroupInterface = new QGroupBox(QStringLiteral("Interface"), this);
    GroupInterface->setObjectName(QStringLiteral("GroupInterface"));
    auto* interfaceLayout = new QFormLayout(GroupInterface);
    LabelLanguage = new QLabel(QStringLiteral("Idioma:"), GroupInterface);
    LabelLanguage->setTextFormat(Qt::PlainText);
    LabelLanguage->setObjectName(QStringLiteral("LabelLanguage"));
    ComboLanguage = new QComboBox(GroupInterface);
    ComboLanguage->setObjectName(QStringLiteral("ComboLanguage"));
    // The names of the languages stay as they are whatever the active language.
    ComboLanguage->addItems({QStringLiteral("Português"), QStringLiteral("English"),
                             QStringLiteral("Español"), QStringLiteral("Deustch")});
    // The label names the field for a screen reader, not only the group's title.
    LabelLanguage->setBuddy(ComboLanguage);
    interfaceLayout->addRow(LabelLanguage, ComboLanguage);
    layout->addWidget(GroupInterface);

    GroupBox1 = new QGroupBox(QStringLiteral("Proteção"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* passwordLayout = new QFormLayout(GroupBox1);
    LabelPassword = new QLabel(QStringLiteral("Senha do equipamento:"), GroupBox1);
    LabelPassword->setTextFormat(Qt::PlainText);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    EditPassword = new QLineEdit(GroupBox1);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    // The expression also accepts the empty text, so the password can be cleared.
    EditPassword->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), EditPassword));
    LabelPassword->setBuddy(EditPassword);
    passwordLayout->addRow(LabelPassword, EditPassword);
    layout->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    // Through AtSlot, an error raised by a setter is shown instead of reaching Qt. The setters
    // that follow it are skipped and accept() is not reached, so the dialog stays open.
    connect(ButtonOk, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonOkClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loaded on every showing, so reopening after Cancel shows the stored values, not the discarded
// edits.
void TFormOptions::showEvent(QShowEvent* event) {
    SelectItem(ConfigurationItems, Cconfigurationcontroller::GetAutoWrite());
    SelectItem(FilesItems, Cconfigurationcontroller::GetAutoSave());
    // A language number that names no language (a hand-edited default.ini) shows the first
    // one, so that OK always stores a language the program has.
    const int language = Cconfigurationcontroller::GetLanguage();
    ComboLanguage->setCurrentIndex(language >= 0 && language < ComboLanguage->count() ? language
                                                                                      : 0);
    EditPassword->setText(Cconfigurationcontroller::GetDevicePassword());
    // Captions are set on every showing, so a language chosen since the dialog was last open takes
    // effect.
    TranslateCaptions();
    QDialog::showEvent(event);
}

void TFormOptions::TranslateCaptions() {
    using Ctranslationcontroller::GetString;
    setWindowTitle(GetString(TextId::FeatureOptions));
    GroupConfiguration->setTitle(GetString(TextId::OptionsConfiguration));
    // The order must follow the button positions, because position 0, 1 or 2 is the number that is
    // stored.
    const StringsList::String autoWrite[] = {TextId::AutoWriteOnLeave, TextId::AutoWriteDiscard,
                                             TextId::AutoWriteAsk};
    for (int position = 0; position < 3; ++position)
        ConfigurationItem[position]->setText(GetString(autoWrite[position]));
    // The files group is captioned with the batch feature's text.
    GroupFiles->setTitle(GetString(TextId::FeatureBatch));
    const StringsList::String autoSave[] = {TextId::AutoSaveOnLeave, TextId::AutoSaveAsk};
    for (int position = 0; position < 2; ++position)
        FilesItem[position]->setText(GetString(autoSave[position]));
    GroupInterface->setTitle(GetString(TextId::OptionsInterface));
    LabelLanguage->setText(GetString(TextId::Language));
    GroupBox1->setTitle(GetString(TextId::OptionsProtection));
    LabelPassword->setText(GetString(TextId::DevicePassword));
    ButtonOk->setText(GetString(TextId::Ok));
    ButtonCancel->setText(GetString(TextId::Cancel));
}

void TFormOptions::ButtonOkClick() {
    Cconfigurationcontroller::SetAutoWrite(ConfigurationItems->checkedId());
    Cconfigurationcontroller::SetAutoSave(FilesItems->checkedId());
    // The language is stored as its index in the combo, so the order of the names added in the
    // constructor fixes each language's number.
    Cconfigurationcontroller::SetLanguage(ComboLanguage->currentIndex());
    Cconfigurationcontroller::SetDevicePassword(EditPassword->text());
    accept();
}
