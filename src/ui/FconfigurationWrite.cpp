#include "ui/Fconfiguration.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/CurrentScreen.h"
#include "ui/Dgenericdialog.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <exception>

namespace Logic = Cregisterslogiccontroller;
using Logic::RawValue;

namespace {

// The check of the new values; a failure is reported with strings 70 or 71.
bool Validate(const RegisterIdentifications& list, const std::vector<RawValue>& values) {
    const Logic::ValidationResult result =
        Logic::ValidateNewValues(list, values, Logic::ValidationVariant::Configuration);
    if (result.Passed())
        return true;
    RegisterPageSteps::Report(LogPage::Configuration, result.Message());
    return false;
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
        RawValue edited = Logic::NoValue;
        try {
            edited = Logic::ParseText(
                id, Ctranslationcontroller::TranslateTextToBase(EditorScreen->Value(row)));
        } catch (const std::exception&) {
            // Reported as an invalid entry by the validation.
            edited = Logic::NoValue;
        }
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
    if (!Validate(changed, values))
        return false;
    const RegisterIdentifications parts = Logic::ExpandCompositions(changed);
    const std::vector<RawValue> partValues = Logic::SplitVirtualValues(changed, values);
    if (!Validate(parts, partValues))
        return false;
    RegisterIdentifications writeList = changed;
    writeList.insert(writeList.end(), parts.begin(), parts.end());
    std::vector<RawValue> writeValues = values;
    writeValues.insert(writeValues.end(), partValues.begin(), partValues.end());
    for (const RegisterIdentification& item : writeList) {
        if (!Logic::ConfirmBeforeWrite(item.GetUniqueIdentifier()))
            return false;
    }
    const int code = Ccommunicationcontroller::WriteRegisters(writeList, writeValues);
    if (RegisterPageSteps::ReportCode(LogPage::Configuration, code))
        return false;
    for (const RegisterIdentification& item : writeList)
        Logic::ApplyAfterWrite(item.GetUniqueIdentifier());
    ShowScreen();
    return true;
}

void TFrameConfiguration::WriteCommand() {
    // One operation at a time: a Write pressed while a read or write of the page lets the
    // window handle input is not started.
    if (IsBusy() || !CurrentScreen::Has())
        return;
    PageBusyScope busy(*this);
    if (!RegisterPageSteps::PasswordGate(this, LogPage::Configuration))
        return;
    WriteChangesNow(RegisterPageSteps::Displayable(CurrentScreen::Get().GetRegisters()));
}

void TFrameConfiguration::PendingChanges() {
    if (!CurrentScreen::Has() || CurrentScreen::Get().GetRegisters().empty() ||
        Cconfigurationcontroller::GetAutoWrite() == 1)
        return;
    const RegisterIdentifications changed = ChangedRegisters(CurrentScreen::Get().GetRegisters());
    if (changed.empty())
        return;
    switch (Cconfigurationcontroller::GetAutoWrite()) {
    case 0:
        WriteChanges(changed);
        break;
    case 2: {
        TDialog question(this, 0, 1);
        question.SetTextIds(5, 63, 10);
        if (UserPrompts::Exec(question) != TDialog::ResultNegative)
            WriteChanges(changed);
        break;
    }
    default:
        break;
    }
}
