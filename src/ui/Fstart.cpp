/*
 * Builds the start screen: a title band with logo, program title and version, three task columns
 * side by side, a button under the configuring task for a saved file, and a guide link at the
 * bottom right. The frame does no task itself: each click only emits a signal for whoever listens.
 * TranslateCaptions fills the captions from the language tables. It relies on the widgets the
 * constructor made and overwrites the fixed texts set there, so it can run again at any later
 * time.
 */
#include "ui/Fstart.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Pictures.h"
#include "ui/ProgramIdentity.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Used both as the band's fixed height and as the background picture's height, so the picture
// fills the band exactly from top to bottom.
constexpr int TitleHeight = 104;
constexpr int TaskPictureSize = 96;
const QSize TitleBackgroundSize(1600, TitleHeight);

// Starts from the widget's current font and changes only size and weight, so the family given by
// the style is kept.
void SetPointSize(QWidget* widget, int points, bool bold) {
    QFont font = widget->font();
    font.setPointSize(points);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

TFrameStart::TFrameStart(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrameStart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title band: logo, "Brevlo" and the version on the dark background picture.
    PanelTitle = new QWidget(this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setFixedHeight(TitleHeight);
    // Without autoFillBackground the palette's Window brush below would not be painted behind the
    // band.
    PanelTitle->setAutoFillBackground(true);
    QPalette titlePalette = PanelTitle->palette();
    titlePalette.setBrush(QPalette::Window, QBrush(Pictures::StartBackground(TitleBackgroundSize)));
    titlePalette.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
    PanelTitle->setPalette(titlePalette);
    auto* titleLayout = new QHBoxLayout(PanelTitle);
    titleLayout->setContentsMargins(20, 8, 20, 8);
    ImageLogo = new QLabel(PanelTitle);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setPixmap(Pictures::Logo(72));
    // The logo and the version holder are both 120 wide, so the title between them, with stretch
    // 1, stays centred in the band.
    ImageLogo->setFixedWidth(120);
    titleLayout->addWidget(ImageLogo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    LabelTitle = new QLabel(ProgramIdentity::Title(), PanelTitle);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setAlignment(Qt::AlignCenter);
    SetPointSize(LabelTitle, 30, true);
    titleLayout->addWidget(LabelTitle, 1);
    // The stretch above the version row pushes the version to the bottom of the band.
    auto* versionBox = new QVBoxLayout;
    versionBox->addStretch(1);
    auto* versionRow = new QHBoxLayout;
    LabelVersionCaption = new QLabel(QStringLiteral("Versão"), PanelTitle);
    LabelVersionCaption->setTextFormat(Qt::PlainText);
    LabelVersionCaption->setObjectName(QStringLiteral("LabelVersionCaption"));
    LabelVersionCaption->setVisible(false);
    versionRow->addWidget(LabelVersionCaption);
    LabelVersionNumber = new QLabel(ProgramIdentity::Version(), PanelTitle);
    LabelVersionNumber->setObjectName(QStringLiteral("LabelVersionNumber"));
    versionRow->addWidget(LabelVersionNumber);
    versionBox->addLayout(versionRow);
    auto* versionHolder = new QWidget(PanelTitle);
    versionHolder->setFixedWidth(120);
    versionHolder->setLayout(versionBox);
    versionRow->setAlignment(Qt::AlignRight);
    titleLayout->addWidget(versionHolder);
    layout->addWidget(PanelTitle);

    // The three tasks side by side.
    auto* tasks = new QHBoxLayout;
    tasks->setContentsMargins(24, 0, 24, 0);
    tasks->setSpacing(24);
    // Each column has stretch 1, so the three tasks share the width equally.
    tasks->addWidget(MakeTask(QStringLiteral("Comm"), ButtonComm, LabelCommButton, MemoComm), 1);
    tasks->addWidget(
        MakeTask(QStringLiteral("Config"), ButtonConfig, LabelConfigButton, MemoConfig), 1);
    tasks->addWidget(MakeTask(QStringLiteral("Batch"), ButtonBatch, LabelBatchButton, MemoBatch),
                     1);
    // Under the configure task: the same page for a saved file, without a device.
    ButtonOffline = new QPushButton(ButtonConfig->parentWidget());
    ButtonOffline->setObjectName(QStringLiteral("ButtonOffline"));
    // MakeTask puts button, label and memo at positions 0 to 2 and its stretch at 3, so inserting
    // at 3 puts this button right under the configuring memo and above the stretch. The cast holds
    // only while MakeTask gives each panel a QVBoxLayout.
    static_cast<QVBoxLayout*>(ButtonConfig->parentWidget()->layout())
        ->insertWidget(3, ButtonOffline, 0, Qt::AlignHCenter);
    // Spare height is split 2 to 3 above and below the tasks, so they sit a little above the
    // middle.
    layout->addStretch(2);
    layout->addLayout(tasks);
    layout->addStretch(3);
    ButtonComm->setIcon(Pictures::FeatureIcon(Pictures::Feature::Communication));
    ButtonConfig->setIcon(Pictures::FeatureIcon(Pictures::Feature::Search));
    ButtonBatch->setIcon(Pictures::FeatureIcon(Pictures::Feature::Batch));
    // Each task title set here is overwritten by TranslateCaptions from the language tables.
    LabelCommButton->setText(QStringLiteral("Configurar comunicação"));
    LabelConfigButton->setText(QStringLiteral("Reconhecer e configurar"));
    LabelBatchButton->setText(QStringLiteral("Configuração em lote"));

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    const QString address = ProgramIdentity::GuideAddress();
    // Both parts are escaped because the label shows rich text. The link's text is the address's
    // file name, so an address ending in /manual.pdf shows manual.pdf.
    LinkLabel1->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(address.toHtmlEscaped(), QUrl(address).fileName().toHtmlEscaped()));
    // The accessible name is the plain file name, without the markup the label holds.
    LinkLabel1->setAccessibleName(QUrl(address).fileName());
    LinkLabel1->setTextFormat(Qt::RichText);
    // Off, so a click only emits linkActivated, which LinkLabel1LinkClick below handles.
    LinkLabel1->setOpenExternalLinks(false);
    LinkLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LinkLabel1->setContentsMargins(0, 0, 20, 10);
    layout->addWidget(LinkLabel1);

    connect(ButtonComm, &QToolButton::clicked, this, &TFrameStart::CommunicationRequested);
    connect(ButtonConfig, &QToolButton::clicked, this, &TFrameStart::ConfigureRequested);
    connect(ButtonBatch, &QToolButton::clicked, this, &TFrameStart::BatchRequested);
    connect(ButtonOffline, &QPushButton::clicked, this, &TFrameStart::OfflineRequested);
    connect(LinkLabel1, &QLabel::linkActivated, this, &TFrameStart::LinkLabel1LinkClick);
}

// Builds one task column and hands its three widgets back through the reference parameters, which
// sets the caller's members. For name Config the objects are named PanelConfig, ButtonConfigTask,
// LabelConfigButton and MemoConfig.
QWidget* TFrameStart::MakeTask(const QString& name, QToolButton*& button, QLabel*& label,
                               QLabel*& memo) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel") + name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    button = new QToolButton(panel);
    // "Task" keeps the names apart from the feature bar's buttons (ButtonBatch).
    button->setObjectName(QStringLiteral("Button") + name + QStringLiteral("Task"));
    button->setIconSize(QSize(TaskPictureSize, TaskPictureSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    column->addWidget(button, 0, Qt::AlignHCenter);
    label = new QLabel(panel);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("Label") + name + QStringLiteral("Button"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    SetPointSize(label, 11, true);
    column->addWidget(label);
    memo = new QLabel(panel);
    memo->setObjectName(QStringLiteral("Memo") + name);
    memo->setTextFormat(Qt::PlainText);
    memo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    memo->setWordWrap(true);
    column->addWidget(memo);
    // The trailing stretch keeps the column's widgets at its top, so a memo of several wrapped
    // lines grows downward while the buttons of all columns stay level.
    column->addStretch(1);
    return panel;
}

// Every text it sets is overwritten on each run, so running it again after a change of language
// leaves no text from the language before.
void TFrameStart::TranslateCaptions() {
    using Ctranslationcontroller::GetString;
    LabelVersionCaption->setText(GetString(TextId::Version));
    // The picture buttons show no text of their own: they take the title and text of their
    // task as name and description, or a screen reader says only "button".
    const struct {
        QToolButton* button;
        QLabel* title;
        QLabel* memo;
        StringsList::String titleText;
        StringsList::String memoText;
    } tasks[] = {
        {ButtonComm, LabelCommButton, MemoComm, TextId::StartCommunicationTitle,
         TextId::StartCommunicationText},
        {ButtonConfig, LabelConfigButton, MemoConfig, TextId::StartConfigureTitle,
         TextId::StartConfigureText},
        {ButtonBatch, LabelBatchButton, MemoBatch, TextId::StartBatchTitle, TextId::StartBatchText},
    };
    // Name and description are read back from the labels after they are set, so a screen reader
    // says exactly what the labels show.
    for (const auto& task : tasks) {
        task.title->setText(GetString(task.titleText));
        task.memo->setText(GetString(task.memoText));
        task.button->setAccessibleName(task.title->text());
        task.button->setAccessibleDescription(task.memo->text());
    }
    ButtonOffline->setText(GetString(TextId::OfflineOpen));
    ButtonOffline->setAccessibleName(ButtonOffline->text());
    // The tooltip doubles as the button's accessible description.
    ButtonOffline->setToolTip(GetString(TextId::OfflineChooseFile));
    ButtonOffline->setAccessibleDescription(ButtonOffline->toolTip());
}

// Receives the href of the guide link and hands it to the desktop's default handler for that
// address.
void TFrameStart::LinkLabel1LinkClick(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}
