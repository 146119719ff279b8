#include "ui/Fbatch.h"

#include "communication/BatchRecord.h"
#include "communication/Cbatchcontroller.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/DevicePassword.h"
#include "communication/ResultCodeTexts.h"
#include "communication/ScreenReading.h"
#include "communication/SlaveAddress.h"
#include "description/RegisterInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "records/AuditTrail.h"
#include "records/BatchReport.h"
#include "records/WriteCheck.h"
#include "ui/Dgenericdialog.h"
#include "ui/FirstError.h"
#include "ui/FixedPaneSplitter.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageLayout.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

namespace Logic = Cregisterslogiccontroller;
using Ctranslationcontroller::GetString;
using RegisterPageSteps::DynamicValues;
using RegisterPageSteps::Keys;

constexpr int LogHeight = 104;
constexpr int DescriptionWidth = 179;
constexpr int RelatedHeight = 92;

struct PanelSizes {
    int related;
    int description;
};
constexpr PanelSizes MaximizedSizes{200, 600};
constexpr PanelSizes RestoredSizes{100, 200};

// The display text of the register at the unit's new address; empty when it cannot be read.
QString SerialText(const QString& identifier, int address) {
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    const ConnectionSettings before = settings;
    settings.slaveAddress = address;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    const RegisterIdentifications serial{RegisterIdentification(identifier)};
    RegisterIdentifications toRead = Logic::ExpandCompositions(serial);
    toRead.insert(toRead.end(), serial.begin(), serial.end());
    QString text;
    if (Ccommunicationcontroller::ReadRegisters(toRead) ==
        Ccommunicationcontroller::ResultCode::Success) {
        try {
            Logic::ComposeVirtualValue(identifier);
            text = Ctranslationcontroller::TranslateText(Logic::DisplayText(identifier));
        } catch (const std::exception&) {
        }
    }
    Cconfigurationcontroller::SetConnectionSettings(before);
    return text;
}

} // namespace

TFrameBatch::TFrameBatch(QWidget* parent) : TFramePage(Kind::Batch, parent) {
    setObjectName(QStringLiteral("FrameBatch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // An optional folder for one configuration report per unit, above the grids.
    auto* folderRow = new QHBoxLayout;
    LabelReportsFolder = new QLabel(this);
    LabelReportsFolder->setObjectName(QStringLiteral("LabelReportsFolder"));
    EditReportsFolder = new QLineEdit(this);
    EditReportsFolder->setObjectName(QStringLiteral("EditReportsFolder"));
    LabelReportsFolder->setBuddy(EditReportsFolder);
    ButtonReportsFolder = new QPushButton(QStringLiteral("..."), this);
    ButtonReportsFolder->setObjectName(QStringLiteral("ButtonReportsFolder"));
    // As wide as its dots, not as a button with a word.
    ButtonReportsFolder->setMaximumWidth(
        ButtonReportsFolder->fontMetrics().horizontalAdvance(ButtonReportsFolder->text()) + 24);
    folderRow->addWidget(LabelReportsFolder);
    folderRow->addWidget(EditReportsFolder, 1);
    folderRow->addWidget(ButtonReportsFolder);
    // The batch's values can be looked at screen by screen, under the page's rules, before the
    // first unit is written.
    ButtonReviewOffline = new QPushButton(this);
    ButtonReviewOffline->setObjectName(QStringLiteral("ButtonReviewOffline"));
    ButtonReviewOffline->setEnabled(false);
    folderRow->addWidget(ButtonReviewOffline);
    connect(ButtonReviewOffline, &QPushButton::clicked, this,
            [this] { emit OfflineReviewRequested(batchPath); });
    layout->addLayout(folderRow);
    connect(ButtonReportsFolder, &QPushButton::clicked, this, [this] {
        const QString folder = UserPrompts::FolderName(this, EditReportsFolder->text());
        if (!folder.isEmpty())
            EditReportsFolder->setText(folder);
    });

    // The register whose text names each unit in the record, such as its serial number.
    auto* serialRow = new QHBoxLayout;
    LabelSerial = new QLabel(this);
    LabelSerial->setObjectName(QStringLiteral("LabelSerial"));
    ComboSerial = new QComboBox(this);
    ComboSerial->setObjectName(QStringLiteral("ComboSerial"));
    LabelSerial->setBuddy(ComboSerial);
    serialRow->addWidget(LabelSerial);
    serialRow->addWidget(ComboSerial, 1);
    layout->addLayout(serialRow);

    RegisterPageLayout::Build(*this, this, RegisterPageLayout::DescriptionColumn::Description);
    layout->addWidget(Splitter2);
    PanelRelatedRegisters = GroupRelatedRegisters;
    PanelLog = GroupLog;

    // A file saved by the configuration page lists every register of the device, so nothing
    // is left for the related grid: its panel is never shown.
    PanelRelatedRegisters->hide();

    Splitter2->SetFixedPaneSize(LogHeight);
    Splitter3->SetFixedPaneSize(DescriptionWidth);
    Splitter4->SetFixedPaneSize(RelatedHeight);
}

void TFrameBatch::ShowBatch(const RegisterIdentifications& list) {
    FillSerialChoice();
    FirstError failure;
    failure.Run([&] {
        RegisterPageSteps::FillEditor(*EditorScreen, Cbatchcontroller::BatchList(), Keys::Mnemonic,
                                      DynamicValues::Keep);
    });
    // Each device's address comes from the address prompt, never from this row.
    const int addressRow = EditorScreen->FindRegister(Cconfigurationcontroller::GetCurrentDevice()
                                                          .GetRegisters()
                                                          .GetCommunication()
                                                          .GetAddress());
    if (addressRow >= 0)
        EditorScreen->SetRowEditor(addressRow, false, {});
    failure.Run([&] {
        RegisterPageSteps::FillEditor(*EditorRelated, Logic::CollectDependencies(list, true),
                                      Keys::Mnemonic, DynamicValues::Keep);
    });
    failure.Rethrow();
}

void TFrameBatch::TranslateCaptions() {
    GroupScreenRegisters->setTitle(GetString(TextId::ScreenParameters));
    EditorScreen->SetTitles(GetString(TextId::ColumnParameter), GetString(TextId::ColumnValue));
    GroupRelatedRegisters->setTitle(GetString(TextId::RelatedParameters));
    EditorRelated->SetTitles(GetString(TextId::ColumnParameter), GetString(TextId::ColumnValue));
    GroupDescription->setTitle(GetString(TextId::FeatureAbout));
    // Qt's accessibility reads no group title for a grid: each is named as its group.
    EditorScreen->setAccessibleName(GroupScreenRegisters->title());
    LabelSerial->setText(GetString(TextId::BatchSerialRegister));
    ComboSerial->setAccessibleName(GetString(TextId::BatchSerialRegister));
    if (ComboSerial->count() > 0)
        ComboSerial->setItemText(0, GetString(TextId::BatchSerialNone));
    LabelReportsFolder->setText(GetString(TextId::BatchReportFolder));
    EditReportsFolder->setAccessibleName(GetString(TextId::BatchReportFolder));
    ButtonReportsFolder->setAccessibleName(GetString(TextId::BatchReportFolder));
    ButtonReviewOffline->setText(GetString(TextId::OfflineReview));
    ButtonReviewOffline->setAccessibleName(ButtonReviewOffline->text());
    EditorRelated->setAccessibleName(GroupRelatedRegisters->title());
    MemoLog->clear();
}

void TFrameBatch::ApplyPanelSizes(bool maximized) {
    const PanelSizes& sizes = maximized ? MaximizedSizes : RestoredSizes;
    Splitter4->SetFixedPaneSize(sizes.related);
    Splitter3->SetFixedPaneSize(sizes.description);
}

Logic::RawValues TFrameBatch::EditedValues() const {
    const RegisterIdentifications& list = Cbatchcontroller::BatchList();
    const Logic::RawValues& standing = Cbatchcontroller::BatchValues();
    Logic::RawValues values;
    for (int row = 0; row < static_cast<int>(list.size()); ++row) {
        // A row the user has not changed stands for the batch's value, also where its text
        // cannot be read back (a value without a display text shows an empty cell).
        Logic::RawValue value =
            static_cast<size_t>(row) < standing.size() ? standing[row] : Logic::NoValue;
        if (row < EditorScreen->rowCount() && EditorScreen->IsEditable(row) &&
            EditorScreen->IsEdited(row))
            value = ConfigurationWrite::EditedValue(list[row].GetUniqueIdentifier(),
                                                    EditorScreen->Value(row));
        values.push_back(value);
    }
    return values;
}

bool TFrameBatch::BatchWrite(Cbatchcontroller::WriteResult* written) {
    Cbatchcontroller::WriteResult outcome = Cbatchcontroller::BatchWrite(EditedValues());
    RegisterPageSteps::ReportAuditFailure(LogPage::Batch);
    if (!outcome.invalidEntry.isEmpty()) {
        // The texts as the rows show them, so that the message names the entry it came from.
        QStringList texts;
        for (int row = 0; row < EditorScreen->rowCount(); ++row)
            texts << EditorScreen->Value(row);
        outcome.invalidEntry = ConfigurationWrite::InvalidMessage(
            outcome.validation, Cbatchcontroller::BatchList(), texts);
    }
    if (written)
        *written = outcome;
    // The batch stands for these values now: nothing is pending after a pass.
    EditorScreen->AcceptEdits();
    if (!outcome.invalidEntry.isEmpty()) {
        RegisterPageSteps::Report(LogPage::Batch, outcome.invalidEntry);
        return false;
    }
    return !RegisterPageSteps::ReportCode(LogPage::Batch, outcome.code);
}

bool TFrameBatch::VerifyAndRecord(const Cbatchcontroller::WriteResult& written, int address,
                                  const QString& failure) {
    const Device& device = Cconfigurationcontroller::GetCurrentDevice();
    BatchRecord::Unit unit;
    unit.time = QDateTime::currentDateTimeUtc();
    unit.port = Cconfigurationcontroller::GetConnectionSettings().portName;
    if (!batchPath.isEmpty()) {
        unit.file = QFileInfo(batchPath).absoluteFilePath();
        // Taken once: the file as it was when the batch started.
        if (batchSha256.isEmpty())
            batchSha256 = BatchReport::FileSha256(batchPath);
        unit.fileSha256 = batchSha256;
    }
    unit.model = device.GetAbout().GetProductName();
    unit.identification = device.GetIdentification();
    unit.address = address;
    unit.failure = failure;
    bool verified = false;
    if (failure.isEmpty()) {
        RegisterIdentifications list;
        Logic::RawValues values;
        Cbatchcontroller::ExpectedAfterPass(written, address, &list, &values);
        // First the address alone: a device that does not answer at its new address would
        // otherwise cost the time of every register.
        const QString addressRegister = device.GetRegisters().GetCommunication().GetAddress();
        ReadBackVerification::Result outcome = Cbatchcontroller::VerifyPass(
            {RegisterIdentification(addressRegister)}, {address}, address);
        if (outcome.Passed())
            outcome = Cbatchcontroller::VerifyPass(list, values, address);
        unit.checks = outcome.checks;
        QStringList differing;
        for (const ReadBackVerification::Check& check : outcome.checks) {
            const QString expected = ScreenReading::TextOf(check.identifier, check.expected);
            const QString read = ScreenReading::TextOf(check.identifier, check.actual);
            unit.expectedTexts << expected;
            unit.readTexts << read;
            const bool differs = check.outcome == ReadBackVerification::Outcome::Mismatch ||
                                 check.outcome == ReadBackVerification::Outcome::NotRead;
            if (differs)
                differing << check.identifier + QStringLiteral(" (") + expected +
                                 QStringLiteral(" / ") + read + QLatin1Char(')');
            // One log line per register: what was written, and what was read back (a
            // register that is not compared, such as the password, shows the first only).
            // The password itself is never shown.
            QString line = check.identifier + QStringLiteral(": ") +
                           (check.outcome == ReadBackVerification::Outcome::NotReadBack
                                ? DevicePassword::Masked()
                                : expected);
            if (check.outcome == ReadBackVerification::Outcome::Match || differs)
                line += (differs ? QStringLiteral(" \u2260 ") : QStringLiteral(" = ")) + read;
            Clogcontroller::Log(line);
        }
        verified = outcome.Passed();
        if (!SerialRegister().isEmpty())
            unit.serial = SerialText(SerialRegister(), address);
        if (!differing.isEmpty())
            RegisterPageSteps::Report(LogPage::Batch, GetString(TextId::ReadBackDiffers) +
                                                          QLatin1Char(' ') + differing.join(", "));
        // The read-back filled the store from the device; the batch's values stand again.
        Cbatchcontroller::RestoreValues();
    }
    if (!recordPath.isEmpty()) {
        const LineAppender::Result recorded = BatchRecord::Append(recordPath, unit);
        if (!recorded.ok)
            RegisterPageSteps::Report(LogPage::Batch,
                                      GetString(TextId::BatchRecordNotWritten) + QLatin1Char(' ') +
                                          recordPath + QStringLiteral(" (") + recorded.error +
                                          QStringLiteral("). ") +
                                          GetString(TextId::BatchRecordUnitLeftOut));
    }
    if (!ReportsFolder().isEmpty() && failure.isEmpty())
        WriteUnitReport(unit);
    return verified;
}

void TFrameBatch::FillSerialChoice() {
    ComboSerial->clear();
    ComboSerial->addItem(GetString(TextId::BatchSerialNone), QString());
    int named = 0;
    for (const RegisterPtr& item :
         Cconfigurationcontroller::GetCurrentDevice().GetRegisters().GetRegisters()) {
        const RegisterInformation* information = item ? item->GetInformation() : nullptr;
        if (!information)
            continue;
        const QString& identifier = information->GetUniqueIdentifier();
        ComboSerial->addItem(
            identifier + QStringLiteral(" (") +
                Ctranslationcontroller::TranslateText(information->GetExpandedName()) +
                QLatin1Char(')'),
            identifier);
        // The description names a unit's serial by the mnemonic SERIAL: chosen unless the
        // user picks another.
        if (named == 0 &&
            information->GetMnemonic().compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0)
            named = ComboSerial->count() - 1;
    }
    ComboSerial->setCurrentIndex(named);
}

QString TFrameBatch::SerialRegister() const {
    return ComboSerial->currentData().toString();
}

std::optional<int> TFrameBatch::AskAddress(int suggested) {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[0-9]{1,3}\\s*$"));
    QString text = QString::number(suggested);
    for (;;) {
        TDialog prompt(this, 1, 0);
        prompt.SetTextIds(TextId::StartBatchTitle, TextId::AskNewAddress, TextId::DetailAddress);
        prompt.SetInput(text);
        // Typing replaces the suggestion; Enter takes it.
        prompt.SelectInput();
        if (UserPrompts::Exec(prompt) == TDialog::ResultNegative)
            return std::nullopt;
        text = prompt.GetInput();
        const int address = wholeNumber.match(text).hasMatch() ? text.trimmed().toInt() : 0;
        // The settings dialog and the command line reach only these: a device given an
        // address above them could not be configured again.
        if (address >= SlaveAddress::First && address <= SlaveAddress::Last)
            return address;
        // Refused with a word, and asked again with the text to mend.
        RegisterPageSteps::Report(LogPage::Batch,
                                  TextPlaces::Fill(GetString(TextId::NoSlaveAddress),
                                                   {{QStringLiteral("[VALUE]"), text.trimmed()}}));
    }
}

bool TFrameBatch::AskToContinue(bool configured) {
    TDialog question(this, 0, 1);
    question.SetTextIds(TextId::FeatureWrite,
                        configured ? TextId::AskNextDevice : TextId::AskNextDeviceAfterFailure,
                        TextId::DevicePassword);
    return UserPrompts::Exec(question) != TDialog::ResultNegative;
}

void TFrameBatch::WriteCommand() {
    // One loop at a time: a Write pressed while the loop lets the window handle input waits.
    if (IsBusy())
        return;
    if (Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier() == 0)
        return;
    PageBusyScope busy(*this);
    // Every write of the run is to be recorded: a trail that cannot take lines stops the run
    // before the first device is touched.
    if (const QString unwritable = AuditTrail::CheckWritable(); !unwritable.isEmpty()) {
        RegisterPageSteps::Report(LogPage::Batch, unwritable);
        return;
    }
    // So does a reports folder that cannot take the units' reports.
    if (QString reason;
        !ReportsFolder().isEmpty() && !WriteCheck::CanWriteInto(ReportsFolder(), &reason)) {
        RegisterPageSteps::Report(LogPage::Batch,
                                  TextPlaces::Fill(GetString(TextId::ReportNotWritten),
                                                   {{QStringLiteral("[PARAM]"), ReportsFolder()}}) +
                                      QStringLiteral(": ") + reason);
        return;
    }
    // A record that could not take the units' lines is found before the first device is
    // asked for, not after it was configured.
    if (const QString problem =
            recordPath.isEmpty() ? QString() : BatchReport::FileProblem(recordPath);
        !problem.isEmpty()) {
        RegisterPageSteps::Report(
            LogPage::Batch, GetString(TextId::BatchRecordCannotBeWritten) + QLatin1Char(' ') +
                                recordPath + QStringLiteral(" (") + problem +
                                QStringLiteral("). ") + GetString(TextId::BatchNothingTouched));
        return;
    }
    batchSha256 = BatchReport::FileSha256(batchPath);
    Cbatchcontroller::RestoreValues();
    int next = 0;
    for (;;) {
        const std::optional<int> address = AskAddress(next + 1);
        if (!address || !RegisterPageSteps::PasswordGate(this, LogPage::Batch))
            return;
        Cbatchcontroller::WriteResult written;
        const bool configured = BatchWrite(&written);
        // Whatever came of the configuration, the device gets its new address.
        const Ccommunicationcontroller::ResultCode addressCode =
            Cbatchcontroller::WriteAddress(*address);
        RegisterPageSteps::ReportAuditFailure(LogPage::Batch);
        const bool addressed = !RegisterPageSteps::ReportCode(LogPage::Batch, addressCode);
        QString failure;
        if (!written.invalidEntry.isEmpty())
            failure = written.invalidEntry;
        else if (!configured || !addressed)
            failure = GetString(ResultCodeTexts::MessageFor(
                configured ? addressCode : written.code,
                Cconfigurationcontroller::GetConnectionSettings().portName));
        const bool verified = VerifyAndRecord(written, *address, failure);
        if (!AskToContinue(verified))
            return;
        // A unit that failed is offered again: the prompt suggests its address, so the same
        // device can be tried once more, or another address typed to skip it.
        next = verified ? *address : *address - 1;
    }
}

void TFrameBatch::PendingChanges() {
    if (Cbatchcontroller::BatchList().empty() || Cconfigurationcontroller::GetAutoWrite() == 1)
        return;
    if (!Cbatchcontroller::HasPendingChanges(EditedValues()))
        return;
    Cbatchcontroller::RestoreValues();
    RegisterPageSteps::WritePendingChanges(this, [this] { BatchWrite(); });
}

void TFrameBatch::LeavePage() {
    PageBusyScope busy(*this);
    // The value store is emptied also when the pending changes fail.
    FirstError failure;
    failure.Run([this] { PendingChanges(); });
    Cregisterslogiccontroller::ClearCachedValues();
    failure.Rethrow();
}

void TFrameBatch::SetBatchFile(const QString& path) {
    batchPath = path;
    ButtonReviewOffline->setEnabled(!path.isEmpty());
}
