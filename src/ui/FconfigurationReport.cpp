/*
 * Writes the configuration report. ReportCommand keeps the page busy, asks for a path, and builds
 * the report, reading values not read yet. It writes the report as PDF or HTML by the path's
 * suffix, then logs the outcome and shows it to the user.
 */
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "records/ConfigurationReport.h"
#include "ui/Fconfiguration.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <QFileInfo>

namespace {

using Ctranslationcontroller::GetString;

// Only [PARAM] is filled; any other placeholder stays as the text has it.
QString WithPath(StringsList::String id, const QString& path) {
    return GetString(id).replace(QStringLiteral("[PARAM]"), path);
}

} // namespace

void TFrameConfiguration::ReportCommand() {
    if (IsBusy())
        return;
    PageBusyScope busy(*this);
    // As Save: where to first, then what is not read yet is read for it.
    const QString path = UserPrompts::SaveFileName(this, QStringLiteral("pdf"),
                                                   QStringLiteral("(*.pdf *.PDF *.html *.htm)"));
    if (path.isEmpty())
        return;
    const ConfigurationReport::Document document = ConfigurationReport::Build();
    RegisterPageSteps::ReportCode(LogPage::Configuration, document.readCode);
    // Write may leave the reason empty; the message then has no second line.
    QString reason;
    const QString full = QFileInfo(path).absoluteFilePath();
    // The path as chosen goes to Write; the absolute form is only for the messages.
    if (!ConfigurationReport::Write(document, path, ConfigurationReport::FormFor(path), &reason)) {
        const QString text = WithPath(TextId::ReportNotWritten, full) +
                             (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
        Clogcontroller::Log(text);
        UserPrompts::ShowMessage(this, text);
        return;
    }
    // A report with values missing is kept (it says which), and the user is told.
    QString text = WithPath(TextId::ReportSavedTo, full);
    if (!document.Complete())
        text += QLatin1Char('\n') + GetString(TextId::ReportIncomplete);
    Clogcontroller::Log(text);
    UserPrompts::ShowMessage(this, text);
}
