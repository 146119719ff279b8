// The search page's line scan: when the search found nobody at the stored settings, the
// device is looked for at other rates, parities and addresses.
#include "ui/Fsearch.h"

#include "communication/LineScan.h"
#include "communication/LineSettingTables.h"
#include "communication/NetworkAddress.h"
#include "communication/NetworkPort.h"
#include "communication/ScanCatalogue.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "ui/PageBusyScope.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchprogress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <set>

namespace {

ScanPlan::Limits& ScanLimits() {
    static ScanPlan::Limits limits;
    return limits;
}
const bool limitsResetInstalled =
    ProcessState::AddResetForTests([] { ScanLimits() = ScanPlan::Limits(); });

QString Text(StringsList::String id) {
    return Ctranslationcontroller::GetString(id);
}

// Where a scan looks: a setting of the serial line, or over a network port the port itself,
// as the line's rate and parity behind it are the server's and are not tried.
QString WhereText(const ScanSetting& setting, const QString& portName) {
    return NetworkAddress::IsNetworkName(portName) ? portName : ScanPlan::Text(setting);
}

// The settings a scan tried: every rate with every framing, so the rates once and the framings
// once ("1200, 2400, ... 115200 bit/s; 8N1, 8E1, 8O1") instead of two dozen pairs.
QString SettingsText(const std::vector<ScanSetting>& settings) {
    std::set<uint32_t> rates;
    QStringList framings;
    for (const ScanSetting& setting : settings) {
        if (const auto rate = LineSettingTables::BaudRateForIndex(setting.baudIndex))
            rates.insert(*rate);
        const QString framing = ScanPlan::Text(setting).section(QLatin1Char(' '), 1);
        if (!framings.contains(framing))
            framings << framing;
    }
    QStringList rateTexts;
    for (uint32_t rate : rates)
        rateTexts << QString::number(rate);
    return rateTexts.join(QStringLiteral(", ")) + QStringLiteral(" bit/s; ") +
           framings.join(QStringLiteral(", "));
}

} // namespace

void TFrameSearch::SetScanLimitsForTests(const ScanPlan::Limits& limits) {
    ScanLimits() = limits;
}

QString TFrameSearch::ScanCaption() {
    return Text(
        NetworkAddress::IsNetworkName(Cconfigurationcontroller::GetConnectionSettings().portName)
            ? TextId::ScanAllAddresses
            : TextId::ScanAllSettings);
}

StringsList::String TFrameSearch::ScanCannotHelpText() {
    return NetworkAddress::IsNetworkName(Cconfigurationcontroller::GetConnectionSettings().portName)
               ? TextId::ScanCannotHelpConnection
               : TextId::ScanCannotHelpPort;
}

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
        progress->ShowScanRunning(Text(TextId::Cancel));
        scanCancelled = false;
        // The search waits for the scan: its button must not look as if it could start now.
        QPointer<TContainerSearchButton> searchView = SearchButtonView();
        if (searchView)
            searchView->SetSearchEnabled(false);

        LineScan::Request request;
        request.portName = stored.portName;
        request.stored = stored;
        request.probe = ScanCatalogue::IdentifierProbe();
        request.limits = ScanLimits();
        request.userTimeoutMs = ScanCatalogue::UserTimeoutMs(stored, std::nullopt);
        LineScan::Callbacks callbacks;
        callbacks.progress = [self, port = stored.portName](const LineScan::Progress& step) {
            if (!self)
                return;
            const QString text =
                TextPlaces::Fill(Text(TextId::ScanProgress),
                                 {{QStringLiteral("[PARAM]"), WhereText(step.setting, port)},
                                  {QStringLiteral("[VALUE]"), QString::number(step.address)}});
            self->ContainerProgress1->ShowShare(text, step.done, step.total);
        };
        // A page that went away meanwhile stops the scan as a cancel does.
        callbacks.keepGoing = [self] { return self && self->KeepScanning(); };
        const std::unique_ptr<SerialPort> port = PortForName(request.portName);
        result = LineScan::Run(request, *port, callbacks);
        if (!self)
            return;
        progress->HideScanButtons();
        if (searchView)
            searchView->SetSearchEnabled(true);
    }

    TContainerProgress* progress = ContainerProgress1;
    progress->FillBar();
    switch (result.outcome) {
    case LineScan::Outcome::Found: {
        const LineScan::Find& found = result.found.front();
        Cconfigurationcontroller::SetConnectionSettings(ScanCatalogue::SettingsOf(found, stored));
        EnterSearchView();
        Search(PageStarter());
        if (!self)
            return;
        // The identification's own outcome stays beside where the device was found.
        const QString where = TextPlaces::Fill(
            Text(TextId::ScanDeviceFound),
            {{QStringLiteral("[PARAM]"), WhereText(found.setting, stored.portName)},
             {QStringLiteral("[VALUE]"), QString::number(found.address)}});
        progress->SetStatus(where + QLatin1Char(' ') + progress->Status());
        return;
    }
    case LineScan::Outcome::NothingFound:
        progress->SetStatus(Text(TextId::ScanNoDeviceFound) +
                            (NetworkAddress::IsNetworkName(stored.portName)
                                 ? stored.portName
                                 : SettingsText(result.settingsTried)));
        break;
    case LineScan::Outcome::Cancelled:
        progress->SetStatus(Text(TextId::ScanCancelled));
        break;
    case LineScan::Outcome::PortFailed:
        break;
    }
    if (result.outcome == LineScan::Outcome::PortFailed)
        // What is wrong with the port, and no scan again: it cannot mend the port.
        progress->SetStatus(result.reason + QLatin1Char('\n') + Text(ScanCannotHelpText()));
    else
        progress->OfferScan(ScanCaption());
    if (restartWhenIdle) {
        // A change of language asked for during the scan restarts the page now.
        restartWhenIdle = false;
        QTimer::singleShot(0, this, [this] {
            if (IsCurrent())
                Restart(PageStarter());
        });
    }
}
