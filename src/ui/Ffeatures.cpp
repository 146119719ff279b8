/*
 * Builds the feature bar: a raised frame of fixed height holding an unmovable toolbar of eight
 * image buttons, made by MakeButton in display order with separators between groups. Each button's
 * clicked signal is forwarded as CommandClicked with its Command, which ButtonOf maps to the
 * button; the configuration button also carries a menu whose single action emits OfflineRequested.
 * Configurate, Write and Batch start disabled until SetCommandEnabled turns them on. The
 * Portuguese captions set at construction stand until TranslateCaptions replaces them with strings
 * from the translation controller.
 */
#include "ui/Ffeatures.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Pictures.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int BarHeight = 97;
constexpr int ButtonWidth = 71;
constexpr int ButtonHeight = 84;
// Shared by the toolbar and every button, so icons render at 64 by 64 pixels in both places.
constexpr int IconSize = 64;

// Creates one button owned by the toolbar, with its icon above its caption and flat until hovered
// (auto-raise), and appends it at the toolbar's end, so the order of calls sets the bar's
// left-to-right order.
QToolButton* MakeButton(QToolBar* bar, const QString& name, Pictures::Feature picture,
                        const QString& designCaption) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(Pictures::FeatureIcon(picture));
    button->setIconSize(QSize(IconSize, IconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Wider captions widen their button rather than being cut.
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    // Shown only until TranslateCaptions overwrites it with the active language's text.
    button->setText(designCaption);
    bar->addWidget(button);
    return button;
}

} // namespace

TFrameFeatures::TFrameFeatures(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FeaturesBar"));
    setFixedHeight(BarHeight);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(IconSize, IconSize));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->setFloatable(false);
    ToolBar->setMovable(false);
    layout->addWidget(ToolBar);

    // Separators split the buttons into groups: Start | Communication | Search, Configurate, Write
    // | Batch | Options, About.
    ButtonStart = MakeButton(ToolBar, QStringLiteral("ButtonStart"), Pictures::Feature::Start,
                             QStringLiteral("Iniciar"));
    ToolBar->addSeparator();
    ButtonCommunication =
        MakeButton(ToolBar, QStringLiteral("ButtonCommunication"), Pictures::Feature::Communication,
                   QStringLiteral("Comunicação"));
    ToolBar->addSeparator();
    ButtonSearch = MakeButton(ToolBar, QStringLiteral("ButtonSearch"), Pictures::Feature::Search,
                              QStringLiteral("Reconhecer"));
    ButtonConfigurate = MakeButton(ToolBar, QStringLiteral("ButtonConfigurate"),
                                   Pictures::Feature::Configurate, QStringLiteral("Configurar"));
    ButtonWrite = MakeButton(ToolBar, QStringLiteral("ButtonWrite"), Pictures::Feature::Write,
                             QStringLiteral("Gravar"));
    ToolBar->addSeparator();
    ButtonBatch = MakeButton(ToolBar, QStringLiteral("ButtonBatch"), Pictures::Feature::Batch,
                             QStringLiteral("Lote"));
    ToolBar->addSeparator();
    ButtonOptions = MakeButton(ToolBar, QStringLiteral("ButtonOptions"), Pictures::Feature::Options,
                               QStringLiteral("Opções"));
    ButtonAbout = MakeButton(ToolBar, QStringLiteral("ButtonAbout"), Pictures::Feature::About,
                             QStringLiteral("Sobre"));

    // The configuration button's second way in: a saved file, without a device.
    auto* configurateMenu = new QMenu(ButtonConfigurate);
    configurateMenu->setObjectName(QStringLiteral("MenuConfigurate"));
    ActionOffline = configurateMenu->addAction(QStringLiteral("Abrir offline…"));
    ActionOffline->setObjectName(QStringLiteral("ActionOffline"));
    ButtonConfigurate->setMenu(configurateMenu);
    // MenuButtonPopup splits the button: a click on its main part still emits clicked, while its
    // arrow opens the offline menu.
    ButtonConfigurate->setPopupMode(QToolButton::MenuButtonPopup);
    connect(ActionOffline, &QAction::triggered, this, &TFrameFeatures::OfflineRequested);

    // These three start disabled; only SetCommandEnabled turns them on.
    ButtonConfigurate->setEnabled(false);
    ButtonWrite->setEnabled(false);
    ButtonBatch->setEnabled(false);

    // command is captured by value, so each connection emits the Command of its own button.
    for (Command command :
         {Command::Start, Command::Communication, Command::Search, Command::Configurate,
          Command::Write, Command::Batch, Command::Options, Command::About})
        connect(ButtonOf(command), &QToolButton::clicked, this,
                [this, command] { emit CommandClicked(command); });
}

QToolButton* TFrameFeatures::ButtonOf(Command command) const {
    switch (command) {
    case Command::Start:
        return ButtonStart;
    case Command::Communication:
        return ButtonCommunication;
    case Command::Search:
        return ButtonSearch;
    case Command::Configurate:
        return ButtonConfigurate;
    case Command::Write:
        return ButtonWrite;
    case Command::Batch:
        return ButtonBatch;
    case Command::Options:
        return ButtonOptions;
    case Command::About:
        return ButtonAbout;
    }
    // The switch covers every enumerator; this line is reached only by a value cast outside the
    // enum, and it returns ButtonStart rather than null.
    return ButtonStart;
}

void TFrameFeatures::SetCommandEnabled(Command command, bool enabled) {
    ButtonOf(command)->setEnabled(enabled);
}

void TFrameFeatures::TranslateCaptions() {
    using Ctranslationcontroller::GetString;
    // Each call overwrites every caption and the offline action's text and tooltip, so running it
    // again after a language change picks up the new strings.
    ButtonStart->setText(GetString(TextId::FeatureStart));
    ButtonCommunication->setText(GetString(TextId::FeatureCommunication));
    ButtonOptions->setText(GetString(TextId::FeatureOptions));
    ButtonSearch->setText(GetString(TextId::FeatureRecognize));
    ButtonConfigurate->setText(GetString(TextId::FeatureConfigure));
    ActionOffline->setText(GetString(TextId::OfflineOpen));
    ActionOffline->setToolTip(GetString(TextId::OfflineChooseFile));
    ButtonWrite->setText(GetString(TextId::FeatureWrite));
    ButtonBatch->setText(GetString(TextId::FeatureBatch));
    ButtonAbout->setText(GetString(TextId::FeatureAbout));
}
