/*
 * Gathers what describes the current device, its connection and each parameter its interface
 * screens show into a Document, then renders it as HTML text or as an A4 PDF. Build reads the
 * screens through ScreenReading and turns each shown register into a Parameter. In a batch it also
 * turns each read-back PassRow into a Verdict, counting every missing value in notRead. Body
 * produces one HTML body for both forms: Html wraps it with the style sheet, Pdf lays it out with
 * QTextDocument, and Write replaces the file with the chosen form's bytes.
 */
#include "records/ConfigurationReport.h"

#include "BrevloVersion.h"
#include "communication/DevicePassword.h"
#include "communication/LineSettingTables.h"
#include "communication/NetworkAddress.h"
#include "communication/ScreenReading.h"
#include "description/RegisterInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/FileStorage.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "records/Operator.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <exception>

namespace ConfigurationReport {

namespace {

using Ctranslationcontroller::GetString;
namespace Logic = Cregisterslogiccontroller;

// 171 gives "0x00AB"; the device identifier and firmware version are shown this way.
QString Hex(quint16 value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString DateTimeText(const QDateTime& time) {
    // offsetFromUtc is in seconds: −16200 gives minutes 270, written as "-04:30"; the sign comes
    // from the offset itself because minutes is taken from its absolute value.
    const int offset = time.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    QString text = QStringLiteral("%1 UTC%2%3:%4")
                       .arg(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            offset < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                            QStringLiteral("%1").arg(minutes / 60, 2, 10, QLatin1Char('0')),
                            QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0')));
    // The zone's own name where it has one ("CET"), not a repetition of the offset.
    const QString zone = time.timeZoneAbbreviation();
    // An abbreviation that is a bare offset such as "+03", or one starting with UTC or GMT, would
    // only repeat the offset already written, so it is left out.
    if (!zone.isEmpty() && zone.at(0).isLetter() && !zone.startsWith(QLatin1String("UTC")) &&
        !zone.startsWith(QLatin1String("GMT")))
        text += QStringLiteral(" (") + zone + QLatin1Char(')');
    return text;
}

// "/dev/ttyUSB0, 115200 bit/s, 8E1, slave 1": the framing in the notation of device manuals,
// which needs no translation.
} // namespace

QString LineText(const ConnectionSettings& settings) {
    const QString slave = QString::number(settings.slaveAddress);
    // Behind a gateway or a serial device server the line settings are the server's own: ours
    // were never sent, so the report does not claim them.
    if (NetworkAddress::IsNetworkName(settings.portName))
        return QStringLiteral("%1, slave %2").arg(settings.portName, slave);
    // Either lookup can fail for an index outside its table; the report then shows "?" in that
    // place instead of a number.
    const auto rate = LineSettingTables::BaudRateForIndex(settings.baudIndex);
    const auto bits = LineSettingTables::DataBitsForIndex(settings.dataBitsIndex);
    static const QString parities = QStringLiteral("EONMS");
    // The parity index picks a letter by its position in parities, clamped to 0..4; rate 115200, 8
    // data bits, index 0 and stopBits 0 give "8E1".
    const QChar parity = parities.at(qBound(0, settings.parityIndex, 4));
    // Any stopBits value other than 0 is written as 2.
    return QStringLiteral("%1, %2 bit/s, %3%4%5, slave %6")
        .arg(settings.portName, rate ? QString::number(*rate) : QStringLiteral("?"),
             bits ? QString::number(*bits) : QStringLiteral("?"), parity,
             settings.stopBits == 0 ? QStringLiteral("1") : QStringLiteral("2"), slave);
}

namespace {

// Builds one row of a screen table: name and mnemonic come from the current device's register
// information when it has any, and the text from reading the register as the configuration page
// displays it.
Parameter ParameterOf(const RegisterIdentification& item) {
    const QString& identifier = item.GetUniqueIdentifier();
    Parameter parameter;
    parameter.identifier = identifier;
    if (const RegisterInformation* information = Cconfigurationcontroller::GetCurrentDevice()
                                                     .FindRegister(identifier)
                                                     ->GetInformation()) {
        parameter.name = Ctranslationcontroller::TranslateText(information->GetExpandedName());
        parameter.mnemonic = information->GetMnemonic();
    }
    // One register at a time, so that a rule that cannot be evaluated costs its own row only.
    try {
        const ScreenReading::Row row = ScreenReading::DisplayRows({item}).front();
        parameter.read = row.value != Logic::NoValue;
        // The password's text is replaced with the mask only when there is text; an empty text
        // stays empty.
        parameter.text = DevicePassword::IsPasswordRegister(identifier) && !row.text.isEmpty()
                             ? DevicePassword::Masked()
                             : row.text;
    } catch (const std::exception&) {
        parameter.read = false;
    }
    // A register without a value and one whose rule threw both end here with the translated "not
    // read" text, replacing whatever text was produced.
    if (!parameter.read)
        parameter.text = GetString(TextId::ReportNotRead);
    return parameter;
}

// Raw value 5 with text "On" gives "5 (On)"; with text "5" or an empty text, just "5"; NoValue
// gives an empty cell.
QString ValueText(Logic::RawValue value, const QString& text) {
    if (value == Logic::NoValue)
        return QString();
    const QString number = QString::number(value);
    return text.isEmpty() || text == number ? number : number + QStringLiteral(" (") + text + ')';
}

Verdict VerdictOf(const PassRow& row) {
    Verdict verdict;
    verdict.identifier = row.identifier;
    verdict.result = row.result;
    // The password register's values are not shown, whatever the pass held.
    if (DevicePassword::IsPasswordRegister(row.identifier))
        return verdict;
    verdict.expected = ValueText(row.expected, row.expectedText);
    verdict.read = ValueText(row.read, row.readText);
    // Only the notRead flag marks the verdict as missing, not a NoValue read value; the read text
    // then becomes "not read", and Build counts the verdict into notRead.
    if (row.notRead) {
        verdict.wasRead = false;
        verdict.read = GetString(TextId::ReportNotRead);
    }
    return verdict;
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The label is translated, and both label and value are escaped before they go into the th and td
// cells.
QString InfoRow(StringsList::String label, const QString& value) {
    return QStringLiteral("<tr><th width=\"38%\">%1</th><td>%2</td></tr>\n")
        .arg(Escaped(GetString(label)), Escaped(value));
}

// The table's title and column titles: both repeat on every page the table spans, so that a
// page that starts inside a screen still says which screen it is.
QString HeaderRows(const QString& title, const QStringList& titles, const QStringList& widths) {
    QString rows = QStringLiteral("<thead><tr><th class=\"title\" colspan=\"%1\">%2</th></tr><tr>")
                       .arg(titles.size())
                       .arg(Escaped(title));
    for (int i = 0; i < titles.size(); ++i)
        rows += QStringLiteral("<th width=\"%1\">%2</th>").arg(widths.value(i), Escaped(titles[i]));
    return rows + QStringLiteral("</tr></thead>\n");
}

QString Cells(const QStringList& cells, bool missing) {
    // Class missing is painted bold dark red by Style, so unread values stand out in both forms.
    QString row = missing ? QStringLiteral("<tr class=\"missing\">") : QStringLiteral("<tr>");
    for (const QString& cell : cells)
        row += QStringLiteral("<td>") + Escaped(cell) + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>\n");
}

// One document for both forms; QTextDocument takes this subset of HTML and CSS, and its tables
// repeat their <thead> row on every page a table spans.
QString Body(const Document& document) {
    QString html;
    html += QStringLiteral("<h1>") + Escaped(GetString(TextId::ReportTitle)) +
            QStringLiteral("</h1>\n");
    html +=
        QStringLiteral("<table class=\"info\" cellspacing=\"0\" cellpadding=\"3\" border=\"0\">\n");
    html += InfoRow(TextId::ReportModel, document.model);
    html += InfoRow(TextId::ReportIdentification, document.identification);
    html += InfoRow(TextId::ReportDateTime, document.dateTime);
    html += InfoRow(TextId::ReportOperator, document.operatorName);
    html += InfoRow(TextId::ReportLine, document.line);
    html += InfoRow(TextId::ReportProgram, document.program + QLatin1Char(' ') + document.version);
    html += InfoRow(TextId::ReportDescriptionSha, document.descriptionSha);
    // The configuration row appears only when a configuration file is named, which Build does only
    // for a batch pass; file name and SHA-256 share one cell, on two lines.
    if (!document.configurationFile.isEmpty())
        html += QStringLiteral("<tr><th>%1</th><td>%2<br>%3</td></tr>\n")
                    .arg(Escaped(GetString(TextId::ReportConfigurationSha)),
                         Escaped(document.configurationFile), Escaped(document.configurationSha));
    html += QStringLiteral("</table>\n");
    // The warning appears whenever notRead is above zero, which counts both screen parameters and
    // read-back registers.
    if (!document.Complete())
        html += QStringLiteral("<p class=\"warning\">") +
                Escaped(GetString(TextId::ReportIncomplete)) + QStringLiteral("</p>\n");

    const QStringList titles{GetString(TextId::ColumnParameter), GetString(TextId::ReportMnemonic),
                             GetString(TextId::ColumnValue)};
    const QString table = QStringLiteral("<table class=\"values\" width=\"100%\" cellspacing=\"0\" "
                                         "cellpadding=\"3\" border=\"1\">\n");
    // The category and screen head each table, above its column titles, and both rows repeat
    // on every page the table spans: no heading is left alone at the foot of a page.
    for (const Screen& screen : document.screens) {
        // Each screen gets its own table, titled "category / screen", with three columns at 45%,
        // 20% and 35%.
        html += table + HeaderRows(screen.category + QStringLiteral(" / ") + screen.screen, titles,
                                   {"45%", "20%", "35%"});
        for (const Parameter& parameter : screen.parameters)
            html += Cells({parameter.name, parameter.mnemonic, parameter.text}, !parameter.read);
        html += QStringLiteral("</table>\n");
    }
    // The read-back table exists only when Build was given a pass with rows.
    if (!document.verdicts.empty()) {
        html += table +
                HeaderRows(GetString(TextId::ReportReadBack),
                           {GetString(TextId::ColumnParameter), GetString(TextId::ReportExpected),
                            GetString(TextId::ReportReadValue), GetString(TextId::ReportResult)},
                           {"28%", "24%", "24%", "24%"});
        for (const Verdict& verdict : document.verdicts)
            html += Cells({verdict.identifier, verdict.expected, verdict.read, verdict.result},
                          !verdict.wasRead);
        html += QStringLiteral("</table>\n");
    }
    return html;
}

// No border-collapse: Qt lays out collapsed table borders about three times slower, which a
// report of thousands of rows feels.
const char* const Style =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; }\n"
    "h1 { font-size: 15pt; }\n"
    "th.title { font-size: 10pt; background-color: #ffffff; }\n"
    "table.info th { text-align: left; padding-right: 12px; }\n"
    "table.values { border-color: #999; border-style: solid; margin-top: 10px; }\n"
    "table.values th { background-color: #e4e8ee; text-align: left; }\n"
    "tr.missing td { color: #b00000; font-weight: bold; }\n"
    ".warning { color: #b00000; font-weight: bold; }\n";

} // namespace

Document Build(const BatchPass* pass) {
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    Document document;
    document.program = QStringLiteral("Brevlo");
    document.version = QStringLiteral(BREVLO_VERSION);
    document.dateTime = DateTimeText(QDateTime::currentDateTime());
    document.operatorName = Operator::Name();
    document.line = LineText(Cconfigurationcontroller::GetConnectionSettings());
    // The model joins the product name and the translated commercial name; Html and Pdf also put
    // it in the document title.
    document.model = device.GetAbout().GetProductName() + QStringLiteral(" — ") +
                     Ctranslationcontroller::TranslateText(device.GetAbout().GetComercialName());
    const DeviceIdentification& id = device.GetIdentification();
    // The four numbers in the order device identifier, version, hardware version, firmware
    // version, with the first and last in hex.
    document.identification =
        QStringLiteral("%1, %2, %3, %4")
            .arg(Hex(id.GetDeviceIdentifier()), QString::number(id.GetVersion()),
                 QString::number(id.GetHardwareVersion()), Hex(id.GetFirmwareVersion()));
    document.descriptionSha = FileSha256(device.GetSourceFile());
    if (pass) {
        document.configurationFile = pass->configurationFile;
        document.configurationSha = FileSha256(pass->configurationFile);
    }

    const InterfaceStructure interface = Cdescriptionscontroller::SelectInterface(device);
    for (const Category& category : interface.GetCategories()) {
        const QString categoryName =
            Ctranslationcontroller::TranslateText(category.GetInformation().GetExpandedName());
        for (const InterfaceScreen& interfaceScreen : category.GetScreens()) {
            Screen screen;
            screen.category = categoryName;
            screen.screen = Ctranslationcontroller::TranslateText(
                interfaceScreen.GetInformation().GetExpandedName());
            const ScreenReading::Screen shown =
                ScreenReading::ReadScreen(interfaceScreen.GetRegisters());
            // readCode takes the first code from a screen that is not Success and keeps it: once
            // it holds a failure, later screens no longer overwrite it.
            if (document.readCode == Ccommunicationcontroller::ResultCode::Success)
                document.readCode = shown.code;
            // Only the registers the screen read reports as shown become rows; each one without a
            // value adds to notRead.
            for (const RegisterIdentification& item : shown.shown) {
                screen.parameters.push_back(ParameterOf(item));
                if (!screen.parameters.back().read)
                    ++document.notRead;
            }
            document.screens.push_back(std::move(screen));
        }
    }
    if (pass)
        for (const PassRow& row : pass->rows) {
            document.verdicts.push_back(VerdictOf(row));
            if (!document.verdicts.back().wasRead)
                ++document.notRead;
        }
    return document;
}

// Pairs each check with the texts at its index; QStringList::value gives an empty text where a
// list is shorter than checks.
std::vector<PassRow> RowsOf(const std::vector<ReadBackVerification::Check>& checks,
                            const QStringList& expectedTexts, const QStringList& readTexts) {
    using ReadBackVerification::Outcome;
    std::vector<PassRow> rows;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const ReadBackVerification::Check& check = checks[i];
        const int index = static_cast<int>(i);
        // Fields follow PassRow's order: the check's actual value becomes read, its outcome's
        // shown text becomes result, and notRead is set only for Outcome::NotRead.
        rows.push_back({check.identifier, check.expected, expectedTexts.value(index), check.actual,
                        readTexts.value(index),
                        ReadBackVerification::ShownOutcomeText(check.outcome),
                        check.outcome == Outcome::NotRead});
    }
    return rows;
}

// Reads the whole file through FileStorage::ReadRegularFile and hashes it in one call; an empty
// path returns at once without touching the file system.
QString FileSha256(const QString& path) {
    if (path.isEmpty())
        return QString();
    const FileStorage::ReadResult file = FileStorage::ReadRegularFile(path);
    if (!file.ok)
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(file.data, QCryptographicHash::Sha256).toHex());
}

QString Html(const Document& document) {
    // The style sheet is embedded in the head, so the HTML file needs nothing beside it.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>") +
           Escaped(GetString(TextId::ReportTitle) + QStringLiteral(" — ") + document.model) +
           QStringLiteral("</title>\n<style>\n") + QString::fromLatin1(Style) +
           QStringLiteral("</style>\n</head><body>\n") + Body(document) +
           QStringLiteral("</body></html>\n");
}

QByteArray Pdf(const Document& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is built in memory first, so Write can hand the complete bytes to the file
    // replacement.
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this inner block so it is destroyed, and done with the buffer,
        // before bytes is returned.
        QPdfWriter writer(&buffer);
        // A4 at 300 dpi, with 15 mm margins on every side.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(GetString(TextId::ReportTitle) + QStringLiteral(" — ") + document.model);
        writer.setCreator(document.program + QLatin1Char(' ') + document.version);
        QTextDocument text;
        // The same Style the HTML form embeds, so both forms are laid out alike.
        text.setDefaultStyleSheet(QString::fromLatin1(Style));
        text.setHtml(Body(document));
        text.print(&writer);
    }
    return bytes;
}

Form FormFor(const QString& path) {
    // "REPORT.PDF" gives Pdf; "report.pdf.html", or a name without an extension, gives Html.
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? Form::Pdf : Form::Html;
}

bool Write(const Document& document, const QString& path, Form form, QString* error) {
    const QByteArray data = form == Form::Pdf ? Pdf(document) : Html(document).toUtf8();
    return FileStorage::ReplaceFile(path, data, error);
}

QString UnitFileName(const QString& model, int address, const QString& serial,
                     const QDateTime& time) {
    // Each run of characters other than letters, digits, dot, underscore and dash becomes a single
    // dash, because of the +.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    // Model "PT 300/X", address 12 and serial " SN 9 " give "PT-300-X_a12_SN-9_" followed by the
    // time; a blank serial leaves its part out entirely.
    QString name = QString(model).replace(unsafe, QStringLiteral("-")) + QStringLiteral("_a") +
                   QString::number(address);
    if (!serial.trimmed().isEmpty())
        name += QLatin1Char('_') + serial.trimmed().replace(unsafe, QStringLiteral("-"));
    return name + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".pdf");
}

} // namespace ConfigurationReport
