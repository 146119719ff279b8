// The search page's line scan: when the search found nobody at the stored settings, the
// device is looked for at other rates, parities and addresses.
#include "ui/Fsearch.h"

#include "communication/LineScan.h"
#include "communication/PosixSerialPort.h"
#include "communication/ScanCatalogue.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/PageBusyScope.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchprogress.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

QString Text(int id) {
    return Ctranslationcontroller::GetString(id);
}

QString SettingsText(const std::vector<ScanSetting>& settings) {
    QStringList texts;
    for (const ScanSetting& setting : settings)
        texts << ScanPlan::Text(setting);
    return texts.join(QStringLiteral(", "));
}

} // namespace

bool TFrameSearch::KeepScanning() {
    QCoreApplication::processEvents();
    return !scanCancelled;
}

void TFrameSearch::ButtonCancelScanClick() {
    scanCancelled = true;
}

void TFrameSearch::ButtonScanClick() {
    if (IsBusy())
        return;
    QPointer<TFrameSearch> self(this);
    const ConnectionSettings stored = Cconfigurationcontroller::GetConnectionSettings();
    LineScan::Result result;
    {
        PageBusyScope busy(*this);
        TContainerProgress* progress = ContainerProgress1;
        progress->ButtonScan->hide();
        progress->ButtonCancelScan->setText(Text(TextId::Cancel));
        progress->ButtonCancelScan->show();
        progress->ButtonCancelScan->setFocus();
        scanCancelled = false;
        // The search waits for the scan: its button must not look as if it could start now.
        QPointer<QWidget> searchButton;
        if (TContainerSearchButton* view = SearchButtonView())
            searchButton = view->ButtonSearch;
        if (searchButton)
            searchButton->setEnabled(false);

        LineScan::Request request;
        request.portName = stored.portName;
        request.stored = stored;
        request.probe = ScanCatalogue::IdentifierProbe();
        LineScan::Callbacks callbacks;
        callbacks.progress = [self](const ScanSetting& setting, int address, int done, int total) {
            if (!self)
                return;
            const QString text = Text(TextId::ScanProgress)
                                     .replace(QStringLiteral("[PARAM]"), ScanPlan::Text(setting))
                                     .replace(QStringLiteral("[VALUE]"), QString::number(address));
            QProgressBar* bar = self->ContainerProgress1->ProgressStatus;
            self->ContainerProgress1->ShowProgress(
                text, bar->minimum() + (bar->maximum() - bar->minimum()) * done / qMax(1, total));
        };
        // A page that went away meanwhile stops the scan as a cancel does.
        callbacks.keepGoing = [self] { return self && self->KeepScanning(); };
        PosixSerialPort port;
        result = LineScan::Run(request, port, callbacks);
        if (!self)
            return;
        progress->ButtonCancelScan->hide();
        if (searchButton)
            searchButton->setEnabled(true);
    }

    TContainerProgress* progress = ContainerProgress1;
    progress->ProgressStatus->setValue(progress->ProgressStatus->maximum());
    switch (result.outcome) {
    case LineScan::Outcome::Found: {
        const LineScan::Find& found = result.found.front();
        Cconfigurationcontroller::SetConnectionSettings(ScanCatalogue::SettingsOf(found, stored));
        EnterSearchView();
        Search(this);
        if (!self)
            return;
        // The identification's own outcome stays beside where the device was found.
        const QString where =
            Text(TextId::ScanDeviceFound)
                .replace(QStringLiteral("[PARAM]"), ScanPlan::Text(found.setting))
                .replace(QStringLiteral("[VALUE]"), QString::number(found.address));
        progress->LabelStatus->setText(where + QLatin1Char(' ') + progress->LabelStatus->text());
        return;
    }
    case LineScan::Outcome::NothingFound:
        progress->LabelStatus->setText(Text(TextId::ScanNoDeviceFound) +
                                       SettingsText(result.settingsTried));
        break;
    case LineScan::Outcome::Cancelled:
        progress->LabelStatus->setText(Text(TextId::ScanCancelled));
        break;
    case LineScan::Outcome::PortFailed:
        progress->LabelStatus->setText(Text(TextId::PortNotOpenedBecause) + result.reason);
        break;
    }
    progress->ButtonScan->show();
    if (restartWhenIdle) {
        // A change of language asked for during the scan restarts the page now.
        restartWhenIdle = false;
        QTimer::singleShot(0, this, [this] {
            if (IsCurrent())
                Restart(this);
        });
    }
}
