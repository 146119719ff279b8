/*
 * Shared steps for the register pages: reports go to the page's log through Clogcontroller, reads
 * go through Ccommunicationcontroller, and register values and rules come from the logic
 * controller's store. FillEditor builds a grid in two passes, texts first and then editors, so
 * that one failing rule costs only its own row. The first error it catches is raised again once
 * the grid is complete. DescribeRegister writes a styled sheet through RichText::Append.
 * PasswordGate and WritePendingChanges put a dialog in front of a write, the latter following the
 * AUTOWRITE setting.
 */
#include "ui/RegisterPageSteps.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/ResultCodeTexts.h"
#include "description/AffixAppend.h"
#include "description/Device.h"
#include "description/RegisterInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "logic/Cregisterslogiccontroller.h"
#include "records/AuditTrail.h"
#include "ui/Dgenericdialog.h"
#include "ui/FirstError.h"
#include "ui/LcdFont.h"
#include "ui/RegisterGrid.h"
#include "ui/RichText.h"
#include "ui/UserPrompts.h"

#include <QTextEdit>
#include <optional>
#include <vector>

namespace {

using Ctranslationcontroller::GetString;
using Ctranslationcontroller::TranslateText;
namespace Logic = Cregisterslogiccontroller;

const QString LineBreak = QStringLiteral("\n");
const QString TwoLineBreaks = QStringLiteral("\n\n");

// Looks the register up in the current device and uses the result without a check, so the id must
// name one of that device's registers. A register without information yields a default-constructed
// RegisterInformation.
RegisterInformation InformationOf(const QString& registerId) {
    const RegisterPtr found = Cconfigurationcontroller::GetCurrentDevice().FindRegister(registerId);
    const RegisterInformation* information = found->GetInformation();
    return information ? *information : RegisterInformation();
}

} // namespace

namespace RegisterPageSteps {

void Report(LogPage page, const QString& text) {
    Clogcontroller::Report(page, text);
}

// Success returns false without logging, so a caller can use the result to decide whether to go
// on.
bool ReportCode(LogPage page, Ccommunicationcontroller::ResultCode code) {
    if (code == Ccommunicationcontroller::ResultCode::Success)
        return false;
    // What went wrong, after the code's own text: the port, the line or the device.
    Report(page, ResultCodeTexts::Explained(code));
    return true;
}

// An empty text from the audit trail means no append failed, and nothing is reported.
bool ReportAuditFailure(LogPage page) {
    const QString failure = AuditTrail::TakeFailure();
    if (failure.isEmpty())
        return false;
    Report(page, failure);
    return true;
}

void ReadMissing(LogPage page, const RegisterIdentifications& list) {
    // An empty list returns before any read, so nothing is read and nothing is reported.
    if (list.empty())
        return;
    RegisterIdentifications missing;
    for (const RegisterIdentification& item : list) {
        // Only registers whose cached value is NoValue are read. When every value is cached, the
        // read still runs with an empty list, and its result code alone decides whether anything
        // is reported.
        if (Logic::GetCachedValue(item.GetUniqueIdentifier()) == Logic::NoValue)
            missing.push_back(item);
    }
    ReportCode(page, Ccommunicationcontroller::ReadRegisters(missing));
}

// Keeps the list's order and drops each register whose Displayable condition fails right now.
RegisterIdentifications Displayable(const RegisterIdentifications& list) {
    RegisterIdentifications shown;
    for (const RegisterIdentification& item : list) {
        if (Logic::IsDisplayable(item.GetUniqueIdentifier()))
            shown.push_back(item);
    }
    return shown;
}

QString RegisterKey(const QString& registerId, Keys keys) {
    const RegisterInformation information = InformationOf(registerId);
    if (keys == Keys::Mnemonic)
        return information.GetMnemonic();
    // With a translated name of "Pressure" and a mnemonic of "P1", this gives "Pressure (P1)".
    return TranslateText(information.GetExpandedName()) + QStringLiteral(" (") +
           information.GetMnemonic() + QLatin1Char(')');
}

void FillEditor(TRegisterGrid& editor, const RegisterIdentifications& list, Keys keys,
                DynamicValues dynamicValues) {
    // Old rows go first, so row n afterwards belongs to the n-th register of the list; the shown
    // vector below is indexed by that row.
    editor.RemoveRows();
    // Every register gets its row even when a rule of another cannot be evaluated: the rows
    // after it stay usable (the register that would mend it may be among them). A row whose
    // text cannot be made stays empty and without an editor; the first error is raised again
    // once the grid is whole.
    FirstError failure;
    // Holds one flag per appended row, true when the row's text was made; the second pass gives
    // editors only to those rows.
    std::vector<bool> shown;
    for (const RegisterIdentification& item : list) {
        const QString& id = item.GetUniqueIdentifier();
        QString text;
        bool made = false;
        // An exception from composing or translating is caught by failure. text then stays empty
        // and made stays false.
        failure.Run([&] {
            Logic::ComposeVirtualValue(id);
            text = TranslateText(Logic::DisplayText(id));
            made = true;
        });
        // The row is appended even when made is false, with empty text, so every register keeps
        // its place.
        editor.AppendRow(RegisterKey(id, keys), text, id);
        shown.push_back(made);
    }
    for (int row = 0; row < editor.rowCount(); ++row) {
        const QString id = editor.RegisterId(row);
        // The editor is cleared before the guarded block. A row left unmade, or one whose choices
        // throw, stays read-only.
        editor.SetRowEditor(row, false, {});
        if (shown[static_cast<size_t>(row)])
            failure.Run([&] {
                QStringList choices;
                for (const QString& choice : Logic::EnumerationTexts(id))
                    choices << TranslateText(choice);
                editor.SetRowEditor(row, Logic::IsWritable(id), choices);
                const AffixAppend& affixes = Cconfigurationcontroller::GetCurrentDevice()
                                                 .FindRegister(id)
                                                 ->GetVisualFormatting()
                                                 .GetAffixAppend();
                editor.SetRowAffixes(row, TranslateText(affixes.GetPrefix()),
                                     TranslateText(affixes.GetSuffix()));
            });
        // Discarding resets a dynamic register's cached value to NoValue after its text was shown,
        // so the next ReadMissing reads it again.
        if (dynamicValues == DynamicValues::Discard)
            failure.Run([&] {
                if (Logic::IsDynamic(id))
                    Logic::SetCachedValue(id, Logic::NoValue);
            });
    }
    // Raised only after every row and editor is in place, so the grid is complete when the caller
    // sees the error.
    failure.Rethrow();
}

void DescribeRegister(QTextEdit& box, const QString& registerId) {
    const RegisterPtr found = Cconfigurationcontroller::GetCurrentDevice().FindRegister(registerId);
    const RegisterInformation information = InformationOf(registerId);
    box.clear();
    // The mnemonic is set in 18-point bold in the LCD family. Every other piece uses 10 points,
    // with bold captions followed by plain values.
    RichText::Append(box, information.GetMnemonic() + LineBreak, 18, true, LcdFont::Family());
    RichText::Append(box, information.GetUniqueIdentifier() + TwoLineBreaks, 10, false);
    RichText::Append(box, GetString(TextId::AboutName), 10, true);
    RichText::Append(box, TranslateText(information.GetExpandedName()) + TwoLineBreaks, 10, false);
    RichText::Append(box, GetString(TextId::DetailDescription), 10, true);
    RichText::Append(box, TranslateText(information.GetDescription()) + TwoLineBreaks, 10, false);
    RichText::Append(box, GetString(TextId::DetailAccess), 10, true);
    const bool writable = Logic::IsWritable(registerId);
    RichText::Append(
        box, GetString(writable ? TextId::AccessReadWrite : TextId::AccessReadOnly) + TwoLineBreaks,
        10, false);
    // Limits are listed only for writable registers; read-only ones end after the access line.
    if (writable) {
        const Range& range = found->GetConstraints().GetRange();
        RichText::Append(box, GetString(TextId::DetailLowerLimit), 10, true);
        RichText::Append(box, RenderStatement(range.GetLowerLimit()) + TwoLineBreaks, 10, false);
        RichText::Append(box, GetString(TextId::DetailUpperLimit), 10, true);
        RichText::Append(box, RenderStatement(range.GetUpperLimit()) + TwoLineBreaks, 10, false);
    }
    // Scrolls back to the top, since each append left the text at its end.
    box.moveCursor(QTextCursor::Start);
}

bool PasswordGate(QWidget* owner, LogPage page) {
    // The callback gets the input shown last and returns the entered text, or nothing when the
    // dialog ends negative. ConfigurationWrite decides how often it asks.
    const auto outcome = ConfigurationWrite::PasswordGate([owner](const QString& current) {
        TDialog prompt(owner, 1, 0);
        prompt.SetTextIds(TextId::FeatureWrite, TextId::PasswordMismatch, TextId::DevicePassword);
        prompt.SetInput(current);
        std::optional<QString> entered;
        if (UserPrompts::Exec(prompt) != TDialog::ResultNegative)
            entered = prompt.GetInput();
        return entered;
    });
    // A password that cannot be read is reported; nothing is written.
    if (outcome == ConfigurationWrite::PasswordOutcome::NotRead)
        ReportCode(page, Ccommunicationcontroller::ResultCode::RegisterNotRead);
    // Only Matches passes. NotRead and any other outcome fail the check.
    return outcome == ConfigurationWrite::PasswordOutcome::Matches;
}

void WritePendingChanges(QWidget* owner, const std::function<void()>& write) {
    // 0 writes without asking and 2 asks first. 1, and any other value, leaves the edits
    // unwritten.
    switch (Cconfigurationcontroller::GetAutoWrite()) {
    case 0:
        write();
        break;
    case 2: {
        TDialog question(owner, 0, 1);
        question.SetTextIds(TextId::FeatureConfigure, TextId::AskWritePendingChanges,
                            TextId::ColumnParameter);
        if (UserPrompts::Exec(question) != TDialog::ResultNegative)
            write();
        break;
    }
    default:
        break;
    }
}

} // namespace RegisterPageSteps
