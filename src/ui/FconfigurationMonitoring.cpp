#include "ui/Fconfiguration.h"

#include "foundation/Cconfigurationcontroller.h"
#include "interface/Cdescriptionscontroller.h"
#include "ui/CurrentScreen.h"
#include "ui/ErrorReport.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <QTimer>

namespace {

// No message box and no log line while the monitoring reads run; the switches are put back
// as the step that was running had them, also when a tick ends with an error.
class QuietReports {
public:
    QuietReports()
        : messages(Cconfigurationcontroller::GetMessagesEnabled()),
          log(Cconfigurationcontroller::GetLogEnabled()) {
        Cconfigurationcontroller::SetMessagesEnabled(false);
        Cconfigurationcontroller::SetLogEnabled(false);
    }
    ~QuietReports() {
        Cconfigurationcontroller::SetMessagesEnabled(messages);
        Cconfigurationcontroller::SetLogEnabled(log);
    }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

private:
    bool messages;
    bool log;
};

} // namespace

void TFrameConfiguration::StartMonitoring(const InterfaceStructure& structure) {
    TimerMonitoring->setInterval(structure.GetMonitoring().GetRefreshInterval());
    TimerMonitoring->start();
    MonitoringTick();
}

void TFrameConfiguration::StopMonitoring() {
    TimerMonitoring->stop();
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
