/*
 * Writes one PDF configuration report per unit of a batch run into the folder typed above the
 * batch grid. WriteUnitReport turns the unit's checks and texts into report rows, then points the
 * connection settings at the unit's new address and empties the value store, so the report is
 * built from the device. The settings, the store and the batch's values are put back both after a
 * normal build and before an exception is passed on. The written file is logged, or reported on
 * the batch page when writing failed or the report is incomplete.
 */
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "records/ConfigurationReport.h"
#include "ui/Fbatch.h"
#include "ui/RegisterPageSteps.h"

#include <QDir>
#include <QLineEdit>

using Ctranslationcontroller::GetString;

// Spaces around the typed folder are dropped; a field holding only spaces gives an empty text.
QString TFrameBatch::ReportsFolder() const {
    return EditReportsFolder->text().trimmed();
}

void TFrameBatch::WriteUnitReport(const BatchRecord::Unit& unit) {
    namespace Logic = Cregisterslogiccontroller;
    ConfigurationReport::BatchPass pass{batchPath, {}};
    pass.rows = ConfigurationReport::RowsOf(unit.checks, unit.expectedTexts, unit.readTexts);
    // The report shows the device, not the batch: every value is read afresh from the unit at
    // its new address, and the batch's values stand again afterwards.
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    const ConnectionSettings before = settings;
    settings.slaveAddress = unit.address;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    // Emptying the store makes Build read each value from the unit instead of taking the batch's
    // values.
    Logic::ClearCachedValues();
    ConfigurationReport::Document document;
    try {
        document = ConfigurationReport::Build(&pass);
    } catch (...) {
        // A failed build undoes the same three steps as a normal one, so the page is not left
        // talking to the unit's address or with an empty store.
        Cconfigurationcontroller::SetConnectionSettings(before);
        Logic::ClearCachedValues();
        Cbatchcontroller::RestoreValues();
        throw;
    }
    Cconfigurationcontroller::SetConnectionSettings(before);
    Logic::ClearCachedValues();
    Cbatchcontroller::RestoreValues();

    const QString path = QDir(ReportsFolder())
                             .filePath(ConfigurationReport::UnitFileName(unit.model, unit.address,
                                                                         unit.serial, unit.time));
    QString reason;
    // A write that fails is reported with its reason and ends the method without an exception; the
    // next unit is unaffected.
    if (!ConfigurationReport::Write(document, path, ConfigurationReport::Form::Pdf, &reason)) {
        RegisterPageSteps::Report(LogPage::Batch,
                                  TextPlaces::Fill(GetString(TextId::ReportNotWritten),
                                                   {{QStringLiteral("[PARAM]"), path}}) +
                                      QStringLiteral(": ") + reason);
        return;
    }
    QString text =
        TextPlaces::Fill(GetString(TextId::ReportSavedTo), {{QStringLiteral("[PARAM]"), path}});
    // An incomplete report is still saved, but the batch page's log is told so.
    if (!document.Complete())
        RegisterPageSteps::Report(LogPage::Batch,
                                  text + QLatin1Char(' ') + GetString(TextId::ReportIncomplete));
    else
        Clogcontroller::Log(text);
}
