#pragma once

#include "communication/BatchRecord.h"
#include "communication/Cbatchcontroller.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"
#include "ui/Fpage.h"
#include "ui/RegisterPageLayout.h"

#include <optional>

class FixedPaneSplitter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTextEdit;
class TRegisterGrid;

// The batch configuration page: the writable registers of a saved configuration with their
// values, which the user may adjust, written to one device after the other. Each device gets
// a new slave address; the traffic always goes to the address of the connection settings.
class TFrameBatch : public TFramePage, private RegisterPageLayout::Panes {
    Q_OBJECT
public:
    explicit TFrameBatch(QWidget* parent);

    // Shows the loaded configuration whose values and batch list Cbatchcontroller::LoadBatch
    // has made (list: the registers of the file): the batch list in the screen grid, what the
    // file's rules refer to in the related grid. Nothing is read from the device.
    void ShowBatch(const RegisterIdentifications& list);

    // Captions in the active language and an empty log; the rows keep the user's texts.
    void TranslateCaptions() override;
    // The write loop: the address for the device now connected, the password check, the
    // configuration, the address, and whether another device follows.
    void WriteCommand() override;
    // Pending changes, then the value store is emptied.
    void LeavePage() override;
    void ApplyPanelSizes(bool maximized) override;
    QPlainTextEdit* LogView() override { return MemoLog; }

    // Edits made since the last write, handled as AUTOWRITE says: written (0), left (1), or
    // written unless the user says no (2). No address and no password check on this path.
    void PendingChanges();
    // The configuration of the device now connected, with the values of the grid; true when
    // it was written whole. Afterwards nothing is pending: the grid's texts stand for the
    // batch's values.
    bool BatchWrite(Cbatchcontroller::WriteResult* written = nullptr);
    // After a pass: reads back what the device at its new address holds (unless the pass
    // failed, named by failure), reports what differs, and appends the unit to the record
    // beside the batch file. True when everything read back as written.
    bool VerifyAndRecord(const Cbatchcontroller::WriteResult& written, int address,
                         const QString& failure);
    // Where one configuration report per unit goes (the folder typed or chosen above the
    // grid); empty for none.
    [[nodiscard]] QString ReportsFolder() const;
    // The register whose text goes into the record as each unit's serial; empty for none.
    [[nodiscard]] QString SerialRegister() const;
    // The file the batch's record is appended to; none records nothing.
    void SetRecordFile(const QString& path) { recordPath = path; }
    // The configuration file of the batch, named with its digest in the units' reports.
    void SetBatchFile(const QString& path);
    // One value per register of the batch list, taken from the rows in the same order: a text
    // the user changed is mapped back to the base language and parsed (NoValue where it does
    // not parse); any other row gives the batch's value (Cbatchcontroller::BatchValues).
    [[nodiscard]] Cregisterslogiccontroller::RawValues EditedValues() const;

signals:
    // "Review offline…": the batch's file opened on the configuration page without a device.
    void OfflineReviewRequested(const QString& path);

private:
    // The batch list above the related registers (never shown).
    QWidget* PanelRelatedRegisters;
    QWidget* PanelLog;

    // The address typed for the next device; nothing when the user cancels. A text that is
    // not a whole number from 1 to 247 is refused with a message and asked for again.
    std::optional<int> AskAddress(int suggested);
    // Whether to go on with the next device; the question says whether this one was
    // configured.
    bool AskToContinue(bool configured);

    QString recordPath;
    QString batchSha256; // of the batch's file, taken when the run starts

    QLabel* LabelSerial;
    QComboBox* ComboSerial;
    // The registers of the device to choose the serial from, the one the description names
    // as the serial chosen.
    void FillSerialChoice();
    QString batchPath;

    QLabel* LabelReportsFolder;
    QLineEdit* EditReportsFolder;
    QPushButton* ButtonReportsFolder;
    QPushButton* ButtonReviewOffline;
    // After a pass: the unit's report, its screens read afresh at its new address with the
    // read-back rows; the store is left with the batch's values. In FbatchReport.cpp.
    void WriteUnitReport(const BatchRecord::Unit& unit);
};
