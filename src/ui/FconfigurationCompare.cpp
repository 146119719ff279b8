/*
 * Compares a saved configuration file with the values the device holds now and shows the result.
 * CompareCommand refuses to start while the page is busy or no device is identified, then keeps
 * the page busy while it runs. It loads the file through ConfigurationFiles and runs a comparison
 * that only reads. It then reports the result code, logs the summary and the text that nothing was
 * written, and opens a modal dialog listing only the registers that differ.
 */
#include "communication/ConfigurationComparison.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "ui/ConfigurationFiles.h"
#include "ui/Fconfiguration.h"
#include "ui/PageBusyScope.h"
#include "ui/ProgramIdentity.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Ctranslationcontroller::GetString;

// The summary above the table, as the log also gets it (followed by the text that nothing was
// written).
QString Summary(const ConfigurationComparison::Result& outcome, const QString& file) {
    // The count picks the text: zero gives the no-difference text with the file in [PARAM]; for
    // example, 3 differences puts "3" in [VALUE] and the file in [PARAM].
    const int differences = outcome.Differences();
    QString text =
        differences == 0
            ? TextPlaces::Fill(GetString(TextId::CompareNoDifference),
                               {{QStringLiteral("[PARAM]"), file}})
            : TextPlaces::Fill(GetString(TextId::CompareDifferences),
                               {{QStringLiteral("[VALUE]"), QString::number(differences)},
                                {QStringLiteral("[PARAM]"), file}});
    return text;
}

// Without the editable flag the text can be selected but not changed; the table's NoEditTriggers
// blocks editing as well.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The registers whose value differs: name, the device's text and the file's, shown only.
void ShowDifferences(QWidget* owner, const ConfigurationComparison::Result& outcome,
                     const QString& summary) {
    // The dialog lives on the stack and owns every widget created below, so all of them are
    // destroyed when the function returns after Exec.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("DialogCompare"));
    dialog.setWindowTitle(ProgramIdentity::Title() + QStringLiteral(" - ") +
                          GetString(TextId::CompareTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("LabelSummary"));
    // The file's name and the device's texts are not markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(summary + QLatin1Char('\n') + GetString(TextId::CompareWroteNothing));
    layout->addWidget(label);

    auto* table = new QTableWidget(0, 3, &dialog);
    table->setObjectName(QStringLiteral("TableDifferences"));
    table->setAccessibleName(GetString(TextId::CompareTableName));
    table->setHorizontalHeaderLabels({GetString(TextId::ColumnParameter),
                                      GetString(TextId::CompareDeviceColumn),
                                      GetString(TextId::CompareFileColumn)});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Rows that match are skipped, so the table holds exactly one row per differing register.
    for (const ConfigurationComparison::Row& row : outcome.rows) {
        if (!row.Differs())
            continue;
        const int at = table->rowCount();
        table->insertRow(at);
        table->setItem(at, 0,
                       Cell(RegisterPageSteps::RegisterKey(
                           row.identifier, RegisterPageSteps::Keys::NameAndMnemonic)));
        table->setItem(at, 1, Cell(row.deviceText));
        table->setItem(at, 2, Cell(row.fileText));
    }
    table->resizeColumnsToContents();
    // With no differences the table is hidden and the dialog is made 140 high instead of 320,
    // leaving the summary and OK.
    table->setVisible(table->rowCount() > 0);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->setObjectName(QStringLiteral("ButtonsCompare"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setText(GetString(TextId::Ok));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(600, table->rowCount() > 0 ? 320 : 140);
    UserPrompts::Exec(dialog);
}

} // namespace

void TFrameConfiguration::CompareCommand() {
    // A device identifier of 0 means no device is identified, so there is nothing to read from.
    if (IsBusy() ||
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier() == 0)
        return;
    // The scope holds the page busy until return: through the file dialog, the reads and the
    // result dialog, monitoring ticks and commands that check IsBusy do nothing.
    PageBusyScope busy(*this);
    // A file of another model is refused, one of another version needs the user's yes.
    const std::optional<Cconfigurationfilecontroller::SavedConfiguration> saved =
        ConfigurationFiles::LoadConfiguration(this);
    // No configuration (cancelled or refused file) ends the command without logging anything.
    if (!saved)
        return;
    // Only reads: every register of the file the description has, from the device now.
    const ConfigurationComparison::Result outcome = ConfigurationComparison::Compare(*saved, false);
    // The read's result code goes to the configuration log before the summary, so a failed read is
    // reported even though the dialog still follows.
    RegisterPageSteps::ReportCode(LogPage::Configuration, outcome.code);
    // The absolute path makes the summary name the file in full, whatever form the loaded path
    // had.
    const QString summary = Summary(outcome, QFileInfo(saved->path).absoluteFilePath());
    Clogcontroller::Log(summary);
    Clogcontroller::Log(GetString(TextId::CompareWroteNothing));
    ShowDifferences(this, outcome, summary);
}
