/*
 * Builds the about dialog, with the program's title and version number set once in the constructor
 * and every translatable caption left empty. Each time the dialog is shown, showEvent fills the
 * device list afresh from the catalogue and sets the captions in the active language, so a
 * language or catalogue change appears at the next showing. DeviceLines builds one line per device
 * of Cdescriptionscontroller::ListDevices and needs no dialog, being static.
 */
#include "ui/Dabout.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "ui/Pictures.h"
#include "ui/ProgramIdentity.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Applied through setFixedSize at the end of the constructor, so the dialog keeps this size
// whatever its contents ask for.
const QSize ClientSize(354, 264);
}

TDialogAbout::TDialogAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("DialogAbout"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);

    auto* header = new QHBoxLayout;
    auto* logo = new QLabel(this);
    // The logo is asked for at 48 pixels.
    logo->setPixmap(Pictures::Logo(48));
    header->addWidget(logo);
    LabelName = new QLabel(ProgramIdentity::Title(), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelName->setAlignment(Qt::AlignCenter);
    LabelName->setWordWrap(true);
    QFont nameFont = LabelName->font();
    nameFont.setPointSize(20);
    nameFont.setBold(true);
    LabelName->setFont(nameFont);
    header->addWidget(LabelName, 1);
    // Balances the logo so that the name stays centred.
    header->addSpacing(logo->sizeHint().width());
    layout->addLayout(header);

    auto* versionRow = new QHBoxLayout;
    LabelVersion = new QLabel(this);
    LabelVersion->setTextFormat(Qt::PlainText);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The number itself is never translated, so it is set here once; only the caption beside it
    // changes with the language.
    LabelVersionNumber = new QLabel(ProgramIdentity::Version(), this);
    LabelVersionNumber->setObjectName(QStringLiteral("LabelVersionNumber"));
    versionRow->addWidget(LabelVersion, 1);
    versionRow->addWidget(LabelVersionNumber, 1);
    layout->addLayout(versionRow);

    GroupDevices = new QGroupBox(this);
    GroupDevices->setObjectName(QStringLiteral("GroupDevices"));
    auto* devicesLayout = new QVBoxLayout(GroupDevices);
    MemoDevices = new QPlainTextEdit(GroupDevices);
    MemoDevices->setObjectName(QStringLiteral("MemoDevices"));
    MemoDevices->setReadOnly(true);
    // Lines are not wrapped: a long model name scrolls sideways instead of breaking a line in two.
    MemoDevices->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoDevices->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    devicesLayout->addWidget(MemoDevices);
    layout->addWidget(GroupDevices, 1);

    LabelLicence = new QLabel(this);
    LabelLicence->setObjectName(QStringLiteral("LabelLicence"));
    LabelLicence->setTextFormat(Qt::PlainText);
    LabelLicence->setWordWrap(true);
    LabelLicence->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelLicence);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    ButtonOk = new QPushButton(this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setMinimumWidth(90);
    // As the default button, OK is pressed by Enter.
    ButtonOk->setDefault(true);
    buttonRow->addWidget(ButtonOk);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);

    // Escape closes through reject(), as the OK button does.
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(ClientSize);
}

QStringList TDialogAbout::DeviceLines() {
    QStringList lines;
    // An empty catalogue gives no lines and leaves the memo empty.
    for (const Device& device : Cdescriptionscontroller::ListDevices()) {
        const DeviceIdentification& identification = device.GetIdentification();
        // A model with firmware 3 and version 12 gives its translated name followed by " - f3 -
        // v12".
        lines << Ctranslationcontroller::TranslateText(device.GetAbout().GetComercialName()) +
                     QStringLiteral(" - f") + QString::number(identification.GetFirmwareVersion()) +
                     QStringLiteral(" - v") + QString::number(identification.GetVersion());
    }
    return lines;
}

void TDialogAbout::showEvent(QShowEvent* event) {
    // Cleared first, so a second showing lists each model once, not twice.
    MemoDevices->clear();
    for (const QString& line : DeviceLines())
        MemoDevices->appendPlainText(line);
    // Captions are set before the base handler runs, so they are in place when the dialog appears.
    TranslateCaptions();
    QDialog::showEvent(event);
}

void TDialogAbout::TranslateCaptions() {
    using Ctranslationcontroller::GetString;
    setWindowTitle(GetString(TextId::FeatureAbout));
    LabelVersion->setText(GetString(TextId::Version));
    GroupDevices->setTitle(GetString(TextId::SupportedDevices));
    ButtonOk->setText(GetString(TextId::Ok));
    LabelLicence->setText(GetString(TextId::AboutLicence));
}
