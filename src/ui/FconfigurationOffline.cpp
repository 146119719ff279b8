#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "offline/OfflineConfiguration.h"
#include "ui/ConfigurationFiles.h"
#include "ui/CurrentScreen.h"
#include "ui/ErrorReport.h"
#include "ui/Fconfiguration.h"
#include "ui/PageBusyScope.h"
#include "ui/UserPrompts.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Ctranslationcontroller::GetString;

} // namespace

void TFrameConfiguration::ShowOffline(const QString& path) {
    offlinePath = path;
    offlineSaved = OfflineConfiguration::Registers();
    if (!PanelOffline) {
        // A band above the page, in the colours of a warning, so that nobody takes the values
        // shown for a device's.
        PanelOffline = new QFrame(this);
        PanelOffline->setObjectName(QStringLiteral("PanelOffline"));
        PanelOffline->setAutoFillBackground(true);
        QPalette palette = PanelOffline->palette();
        palette.setColor(QPalette::Window, QColor(0xff, 0xe0, 0x8a));
        palette.setColor(QPalette::WindowText, Qt::black);
        PanelOffline->setPalette(palette);
        auto* row = new QHBoxLayout(PanelOffline);
        row->setContentsMargins(8, 4, 8, 4);
        LabelOffline = new QLabel(PanelOffline);
        LabelOffline->setObjectName(QStringLiteral("LabelOffline"));
        LabelOffline->setTextFormat(Qt::PlainText);
        QFont font = LabelOffline->font();
        font.setBold(true);
        LabelOffline->setFont(font);
        row->addWidget(LabelOffline, 1);
        ButtonSave = new QPushButton(PanelOffline);
        ButtonSave->setObjectName(QStringLiteral("ButtonSaveOffline"));
        row->addWidget(ButtonSave);
        ButtonSaveAs = new QPushButton(PanelOffline);
        ButtonSaveAs->setObjectName(QStringLiteral("ButtonSaveOfflineAs"));
        row->addWidget(ButtonSaveAs);
        connect(ButtonSave, &QPushButton::clicked, this,
                [this] { ErrorReport::AtSlot(this, [this] { SaveOfflineCommand(); }); });
        connect(ButtonSaveAs, &QPushButton::clicked, this,
                [this] { ErrorReport::AtSlot(this, [this] { SaveOfflineAsCommand(); }); });
        static_cast<QBoxLayout*>(layout())->insertWidget(0, PanelOffline);
    }
    // There is no device whose values could move.
    GroupMonitoring->setEnabled(false);
    ApplyOfflineCaptions();
}

void TFrameConfiguration::ApplyOfflineCaptions() {
    if (!PanelOffline)
        return;
    LabelOffline->setText(
        TextPlaces::Fill(GetString(TextId::OfflineBanner),
                         {{QStringLiteral("[PARAM]"), QDir::toNativeSeparators(offlinePath)}}));
    LabelOffline->setAccessibleName(LabelOffline->text());
    ButtonSave->setText(GetString(TextId::OfflineSave));
    ButtonSave->setAccessibleName(ButtonSave->text());
    ButtonSaveAs->setText(GetString(TextId::OfflineSaveAs));
    ButtonSaveAs->setAccessibleName(ButtonSaveAs->text());
}

bool TFrameConfiguration::OfflineSaveTo(const QString& path) {
    if (IsBusy())
        return false;
    bool saved = false;
    {
        PageBusyScope busy(*this);
        // What the page shows but has not written is not saved, as on a device; the file gets
        // the offline values, read afresh.
        saved = ConfigurationFiles::SaveConfigurationTo(
            this, path, Cconfigurationfilecontroller::AllRegisters());
        if (saved)
            offlineSaved = OfflineConfiguration::Registers();
    }
    // The save empties the value store: the screen is read again from the offline values.
    if (CurrentScreen::Has())
        ShowScreen();
    return saved;
}

void TFrameConfiguration::SaveOfflineCommand() {
    OfflineSaveTo(offlinePath);
}

void TFrameConfiguration::SaveOfflineAsCommand() {
    const QString path =
        UserPrompts::SaveFileName(this, QStringLiteral("cfg"), ConfigurationFiles::SaveFilter());
    if (path.isEmpty())
        return;
    if (OfflineSaveTo(path)) {
        // The page now works on the new file: Save writes there.
        offlinePath = QFileInfo(path).absoluteFilePath();
        ApplyOfflineCaptions();
    }
}
