// brevlo-cli report --pdf FILE --html FILE: the configuration report of the device on the line,
// as the configuration page's Report... button writes it.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/ResultCodeTexts.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "records/ConfigurationReport.h"
#include "records/WriteCheck.h"

#include <QFileInfo>
#include <QJsonArray>
#include <exception>
#include <utility>
#include <vector>

namespace {

namespace Report = ConfigurationReport;
using Ctranslationcontroller::GetString;

// Used as the command name in every failure message and in the device connection calls.
const QString Command = QStringLiteral("report");

using ReportFiles = std::vector<std::pair<QString, Report::Form>>;

// 0 when every report file can be written, otherwise 2 after printing why.
int CheckWritable(const CliOptions::LineOptions& options, const ReportFiles& files) {
    for (const auto& file : files) {
        QString reason;
        // Only the file's directory is checked; a relative name such as "out.pdf" resolves against
        // the working directory.
        if (!WriteCheck::CanWriteInto(QFileInfo(file.first).absolutePath(), &reason))
            return CliSession::Fail(
                Command, options,
                GetString(TextId::ReportNotWritten).replace(QStringLiteral("[PARAM]"), file.first) +
                    QStringLiteral(": ") + reason,
                2);
    }
    return 0;
}

// The order is: check the operands, collect the files, open and identify the device with a write
// check on the files, build the report, write each file, and then judge whether the report is
// complete.
int MakeReport(const CommandLine& commandLine) {
    const CliOptions::LineOptions& options = commandLine.Line();
    if (!commandLine.Operands().isEmpty())
        return commandLine.UsageError(QStringLiteral("report takes no operands"));
    ReportFiles files;
    if (const auto pdf = commandLine.Value(QStringLiteral("pdf")))
        files.emplace_back(*pdf, Report::Form::Pdf);
    if (const auto html = commandLine.Value(QStringLiteral("html")))
        files.emplace_back(*html, Report::Form::Html);
    // With neither option there is nothing to do, and this is a usage error before the line is
    // touched.
    if (files.empty())
        return commandLine.UsageError(QStringLiteral("give --pdf FILE, --html FILE or both"));
    // A report that cannot be written is found before the device is read (the texts
    // are loaded by then).
    if (const int status = DeviceConnection::OpenAndIdentify(
            Command, options, [&] { return CheckWritable(options, files); }))
        return status;

    Report::Document document;
    try {
        // Build reads the device's screens; an exception here means no report at all, unlike
        // values that are only missing.
        document = Report::Build();
    } catch (const std::exception& error) {
        return CliSession::Fail(Command, options, QString::fromUtf8(error.what()));
    }
    int status = 0;
    QStringList problems;
    QJsonArray written;
    for (const auto& file : files) {
        QString reason;
        // A failed write is collected and the loop goes on, so the other form can still be
        // written; the exit status becomes 1.
        if (!Report::Write(document, file.first, file.second, &reason)) {
            problems << GetString(TextId::ReportNotWritten)
                                .replace(QStringLiteral("[PARAM]"), file.first) +
                            QStringLiteral(": ") + reason;
            status = 1;
            continue;
        }
        // The absolute path is both printed and put in the JSON, so the output says where the file
        // landed whatever the working directory.
        const QString full = QFileInfo(file.first).absoluteFilePath();
        written.append(full);
        if (!options.json)
            CliSession::Out()
                << GetString(TextId::ReportSavedTo).replace(QStringLiteral("[PARAM]"), full)
                << Qt::endl;
    }
    // A unit whose values are not all there gets a report that says so, and the command fails.
    if (!document.Complete()) {
        QString text = GetString(TextId::ReportIncomplete);
        // The read's result code is put first only when the read itself failed, for example a
        // timeout before the incomplete-report text.
        if (document.readCode != Ccommunicationcontroller::ResultCode::Success)
            text = ResultCodeTexts::Explained(document.readCode) + QLatin1Char(' ') + text;
        problems << text + CliSession::Tried();
        status = 1;
    }
    // In text mode the problems go to standard error only after all the "saved to" lines, so
    // successes and failures are both reported.
    if (!options.json)
        for (const QString& problem : problems)
            CliSession::Err() << "brevlo-cli report: " << problem << Qt::endl;
    if (options.json) {
        QJsonObject result{
            {"ok", status == 0},
            {"files", written},
            {"notRead", document.notRead},
            {"device", DeviceReport::Json(Cconfigurationcontroller::GetCurrentDevice())}};
        // The "error" key holds every problem, one per line, and is absent when there were none.
        if (!problems.isEmpty())
            result.insert("error", problems.join(QLatin1Char('\n')));
        CliSession::PrintJson(result);
    }
    return status;
}

// The static object registers the command when the program loads, which makes "report" known to
// the command line.
const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--pdf FILE] [--html FILE]"),
    QStringLiteral("identify the device on the line, read every screen of its interface "
                   "description and write its configuration report as PDF, HTML or both; "
                   "values that cannot be read are marked in the report and the exit status "
                   "is 1"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"pdf"}, "FILE", "Write the report as an A4 PDF file.");
        commandLine.AddValue({"html"}, "FILE", "Write the report as one self-contained HTML file.");
    },
    MakeReport,
});

} // namespace
