#include "ui/Fconfiguration.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "ui/CurrentScreen.h"
#include "ui/ErrorReport.h"
#include "ui/MonitoringList.h"
#include "ui/QuietReports.h"
#include "ui/RegisterPageSteps.h"
#include "ui/TrendWindow.h"
#include "ui/UserPrompts.h"

#include <QTimer>

void TFrameConfiguration::StartMonitoring(const InterfaceStructure& structure) {
    CloseTrend();
    TimerMonitoring->setInterval(structure.GetMonitoring().GetRefreshInterval());
    TimerMonitoring->start();
    MonitoringTick();
}

void TFrameConfiguration::StopMonitoring() {
    TimerMonitoring->stop();
    // Leaving the page or the program ends a recording cleanly.
    CloseTrend();
}

void TFrameConfiguration::CloseTrend() {
    if (!trend)
        return;
    TTrendWindow* window = trend;
    trend = nullptr;
    // Closed by the page: the page's own timer stays as the page left it (stopped when the page
    // is left), not restarted as when the user closes the window.
    disconnect(window, &TTrendWindow::Closed, this, nullptr);
    window->Stop();
    window->close();
    window->deleteLater();
}

void TFrameConfiguration::TrendCommand() {
    if (trend) {
        trend->raise();
        trend->activateWindow();
        return;
    }
    if (IsBusy() || !CurrentScreen::Has())
        return;
    TTrendWindow::Hooks hooks;
    hooks.busy = [this]() -> std::optional<QString> {
        if (IsBusy())
            return Ctranslationcontroller::GetString(TextId::SamplePortBusy);
        return std::nullopt;
    };
    // The list shows what the tick read, without asking the device again.
    hooks.afterTick = [this] { MonitoringTick(); };
    const QString model = Ctranslationcontroller::TranslateText(
        Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetComercialName());
    trend = new TTrendWindow(this, model, std::move(hooks));
    trend->setAttribute(Qt::WA_DeleteOnClose);
    connect(trend, &TTrendWindow::Closed, this, [this] {
        trend = nullptr;
        if (IsCurrent() && CurrentScreen::Has())
            TimerMonitoring->start();
    });
    // The trend's ticks read the list from now on.
    TimerMonitoring->stop();
    trend->show();
    trend->Start(Monitoring::Sampler::MonitoringList(), Monitoring::Sampler::MonitoringInterval());
}

void TFrameConfiguration::MonitoringTick() {
    // A tick can come while a read or write of this page lets events through; that operation
    // holds the port, so a refresh now would only blank the values shown. The next tick shows
    // them.
    if (IsBusy())
        return;
    // A failure is shown, and the timer keeps running; a failure that the tick before already
    // showed is not shown again, or a register that cannot be shown would bring up a box at
    // every tick (even while the last one waits for the user) and leave no time to mend it.
    try {
        RefreshMonitoring();
        monitoringError.reset();
    } catch (...) {
        const QString text = ErrorReport::CurrentText();
        if (monitoringError == text)
            return;
        monitoringError = text;
        UserPrompts::ShowError(this, text);
    }
}

void TFrameConfiguration::RefreshMonitoring() {
    if (!CurrentScreen::Has())
        return;
    const InterfaceStructure structure =
        Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice());
    const RegisterIdentifications shown =
        RegisterPageSteps::Displayable(structure.GetMonitoring().GetRegisters());
    const RegisterIdentifications parts = Cregisterslogiccontroller::ExpandCompositions(shown);
    {
        QuietReports quiet;
        RegisterPageSteps::ReadMissing(LogPage::Configuration, shown);
        RegisterPageSteps::ReadMissing(LogPage::Configuration, parts);
    }
    RegisterPageSteps::FillEditor(*ListMonitoring, shown, RegisterPageSteps::Keys::NameAndMnemonic,
                                  RegisterPageSteps::DynamicValues::Discard);
    FitDescriptionColumn();
}
