#include "ui/Fconfiguration.h"

#include "communication/ConfigurationWrite.h"
#include "foundation/Cconfigurationcontroller.h"
#include "ui/CurrentScreen.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageSteps.h"
#include "ui/TrendWindow.h"

namespace Logic = Cregisterslogiccontroller;
using Logic::RawValue;

namespace {

// Configure and Write stay refused while no device is identified: a request queued behind a
// search that then failed finds the current device emptied.
bool DeviceIdentified() {
    return Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier() !=
           0;
}

} // namespace

RegisterIdentifications
TFrameConfiguration::ChangedRegisters(const RegisterIdentifications& list,
                                      std::vector<RawValue>* editedValues) const {
    RegisterIdentifications changed;
    for (const RegisterIdentification& item : list) {
        const QString& id = item.GetUniqueIdentifier();
        if (!Logic::IsDisplayable(id) || !Logic::IsWritable(id))
            continue;
        // The row filled for this register. Without one (its condition changed since the
        // screen was shown) the user cannot have edited it: unchanged.
        const int row = EditorScreen->FindRegister(id);
        if (row < 0)
            continue;
        // Nor can a row without an editor (not writable when it was filled, or its text could
        // not be made) hold an edit.
        if (!EditorScreen->IsEditable(row))
            continue;
        // Only a text the user changed is an edit: a value without a display text shows an
        // empty cell, which does not parse, and must not count as a change the user made.
        if (!EditorScreen->IsEdited(row))
            continue;
        const RawValue edited = ConfigurationWrite::EditedValue(id, EditorScreen->Value(row));
        if (QString::number(edited) == QString::number(Logic::GetCachedValue(id)))
            continue;
        changed.push_back(item);
        if (editedValues)
            editedValues->push_back(edited);
    }
    return changed;
}

bool TFrameConfiguration::WriteChanges(const RegisterIdentifications& list) {
    PageBusyScope busy(*this);
    return WriteChangesNow(list);
}

bool TFrameConfiguration::WriteChangesNow(const RegisterIdentifications& list) {
    std::vector<RawValue> values;
    const RegisterIdentifications changed = ChangedRegisters(list, &values);
    // The texts before and as typed, for the marks of the trend.
    QStringList oldTexts;
    QStringList newTexts;
    for (const RegisterIdentification& item : changed) {
        oldTexts << Logic::DisplayText(item.GetUniqueIdentifier());
        newTexts << EditorScreen->Value(EditorScreen->FindRegister(item.GetUniqueIdentifier()));
    }
    const ConfigurationWrite::Result result = ConfigurationWrite::WriteChanges(changed, values);
    switch (result.outcome) {
    case ConfigurationWrite::Outcome::Invalid: {
        // The texts as typed into the rows, so that the message names the entry.
        QStringList typed;
        for (const RegisterIdentification& item : changed)
            typed << EditorScreen->Value(EditorScreen->FindRegister(item.GetUniqueIdentifier()));
        RegisterPageSteps::Report(LogPage::Configuration, ConfigurationWrite::InvalidMessage(
                                                              result.validation, changed, typed));
        return false;
    }
    case ConfigurationWrite::Outcome::Refused:
        return false;
    case ConfigurationWrite::Outcome::NotWritten:
        RegisterPageSteps::ReportCode(LogPage::Configuration, result.code);
        RegisterPageSteps::ReportAuditFailure(LogPage::Configuration);
        return false;
    case ConfigurationWrite::Outcome::Written:
        break;
    }
    RegisterPageSteps::ReportAuditFailure(LogPage::Configuration);
    if (Trend())
        for (size_t n = 0; n < changed.size(); ++n)
            Trend()->MarkWrite(changed[n].GetUniqueIdentifier(), oldTexts[int(n)],
                               newTexts[int(n)]);
    ShowScreen();
    return true;
}

void TFrameConfiguration::WriteCommand() {
    // One operation at a time: a Write pressed while a read or write of the page lets the
    // window handle input is not started.
    if (IsBusy() || !CurrentScreen::Has() || !DeviceIdentified())
        return;
    PageBusyScope busy(*this);
    if (!RegisterPageSteps::PasswordGate(this, LogPage::Configuration))
        return;
    WriteChangesNow(RegisterPageSteps::Displayable(CurrentScreen::Get().GetRegisters()));
}

void TFrameConfiguration::PendingChanges() {
    if (!CurrentScreen::Has() || CurrentScreen::Get().GetRegisters().empty() ||
        Cconfigurationcontroller::GetAutoWrite() == 1 || !DeviceIdentified())
        return;
    const RegisterIdentifications changed = ChangedRegisters(CurrentScreen::Get().GetRegisters());
    if (changed.empty())
        return;
    RegisterPageSteps::WritePendingChanges(this, [&] { WriteChanges(changed); });
}
