/*
 * Runs brevlo-cli end to end against the simulator and checks the reports it writes by turning
 * them back into plain text: PDFs through pdftotext, HTML by stripping tags and entities. Every
 * title and display text that read prints is then searched for in that text. CliMerged passes the
 * fixture's line on the command line, while CliWith runs a copy of the program whose default.ini
 * carries the line. Both merge standard output and error into one text. Further cases cover the
 * language, operator and descriptor digest, values that could not be read, and a report that
 * cannot be written.
 */
#include "CliSimulatorFixture.h"

#include "FileSizeLimit.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Text extraction breaks lines inside table cells and across pages, and sets "fi" as one
// ligature glyph: texts are compared in compatibility form with every run of blanks as one.
QString Collapsed(const QString& text) {
    // NFKC turns the "fi" ligature back into two letters, and simplified trims the ends and
    // collapses each run of blanks, so "a \n\t b" becomes "a b".
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// Page 0 extracts the whole document, while a positive page limits -f and -l to that one page; "-"
// sends the text to standard output.
QString PdfText(const QString& path, int page = 0) {
    QProcess process;
    QStringList arguments{"-raw", "-enc", "UTF-8"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    process.start("pdftotext", arguments + QStringList{path, "-"});
    // Failures are only recorded, so the caller still gets whatever text came out, possibly empty,
    // and its own checks fail as well.
    EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return Collapsed(QString::fromUtf8(process.readAllStandardOutput()));
}

QString HtmlText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    // The style block goes first so CSS text never counts as content; DotMatchesEverything lets
    // the match cross newlines.
    text.replace(
        QRegularExpression("<style>.*</style>", QRegularExpression::DotMatchesEverythingOption),
        " ");
    // Each tag becomes a blank, so neighbouring cells do not run together; Collapsed later merges
    // the extra blanks.
    text.replace(QRegularExpression("<[^>]*>"), " ");
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    // &amp; is decoded last, so "&amp;lt;" ends as "&lt;" rather than "<".
    text.replace("&amp;", "&");
    return Collapsed(text);
}

// What brevlo-cli read prints: the screens' "[category / screen]" titles and each register's
// display text.
struct ReadTexts {
    QStringList titles;
    QStringList texts;
};

// "[Process / Damping]" adds the titles "Process" and "Damping", and "DAMPING\t20 s" adds "20 s".
// A line whose text after the first tab is empty adds nothing, and all other lines are ignored.
ReadTexts ParseRead(const QString& output) {
    ReadTexts read;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('[') && line.endsWith(']')) {
            for (const QString& part : line.mid(1, line.size() - 2).split(" / "))
                read.titles << part;
        } else if (line.contains('\t')) {
            const QString text = line.section('\t', 1);
            if (!text.isEmpty())
                read.texts << text;
        }
    }
    return read;
}

class CliReportTest : public CliSimulatorFixture {
protected:
    [[nodiscard]] QString File(const QString& name) const { return folder.filePath(name); }

    // brevlo-cli with the fixture's line options, standard output and error together.
    Run CliMerged(const QStringList& arguments) {
        return Merged(TestPaths::Bin("brevlo-cli"),
                      arguments + QStringList{"--port", link, "--baud", "115200", "--parity",
                                              "none", "--stop-bits", "2", "--timeout", "300"});
    }
    static Run Merged(const QString& program, const QStringList& arguments) {
        QProcess cli;
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(program, arguments);
        // Closing standard input means the program sees end of input at once if it ever reads from
        // it.
        cli.closeWriteChannel();
        EXPECT_TRUE(cli.waitForFinished(60000));
        // A crashed or killed program reports -1, so it can never pass as status 0.
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput())};
    }

    // A copy of brevlo-cli with its own default.ini: the line of the simulator, a language
    // and an operator.
    Run CliWith(const QString& settings, const QStringList& arguments) {
        // The given settings come before the COMMUNICATION section, so they sit in their own
        // sections of the same file.
        const QString program =
            ProgramWithSettings(settings + "\n[COMMUNICATION]\nPORT=" + link +
                                "\nBAUDRATE=7\nPARITY=2\nSTOPBITS=1\nTIMEOUT=300\nADDRESS=1\n");
        return Merged(program, arguments);
    }
};

TEST_F(CliReportTest, EachSampleModelsReportHoldsEveryTextReadPrints) {
    for (const QString model : {"PT-300", "TT-100", "FT-50"}) {
        SCOPED_TRACE(model.toStdString());
        // The previous model's simulator is stopped before the next one takes the link.
        simulator.reset();
        StartSimulator({}, model + ".dsx");
        const Run read = Cli({"read"});
        ASSERT_EQ(read.status, 0) << read.output.toStdString();
        const ReadTexts expected = ParseRead(read.output);
        // More than five texts shows that the read output was really parsed, not empty or in an
        // unexpected form.
        ASSERT_GT(expected.texts.size(), 5);

        const QString pdf = File(model + ".pdf");
        const QString html = File(model + ".html");
        const Run report = CliMerged({"report", "--pdf", pdf, "--html", html});
        ASSERT_EQ(report.status, 0) << report.output.toStdString();
        EXPECT_TRUE(report.output.contains("Report saved to the file " + pdf));

        const QString pdfText = PdfText(pdf);
        const QString htmlText = HtmlText(html);
        for (const QString& text : expected.titles + expected.texts) {
            EXPECT_TRUE(pdfText.contains(Collapsed(text))) << "PDF lacks " << text.toStdString();
            EXPECT_TRUE(htmlText.contains(Collapsed(text))) << "HTML lacks " << text.toStdString();
        }
        // Never the password in clear: its register shows masked, as read shows it.
        EXPECT_TRUE(read.output.contains("\t****\n") == pdfText.contains("****"));
        EXPECT_FALSE(pdfText.contains("not read"));
        EXPECT_TRUE(pdfText.contains("Configuration report"));
    }
}

TEST_F(CliReportTest, AReportNamesItsLanguageOperatorAndTheDescriptionsDigest) {
    StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg")});
    QFile description(TestPaths::Bin("descriptors/PT-300.dsx"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    // The digest covers the raw bytes of the descriptor file, in hex, as the report must print it.
    const QString digest =
        QCryptographicHash::hash(description.readAll(), QCryptographicHash::Sha256).toHex();

    const QString screenshots = TestPaths::Bin("screenshots");
    QDir().mkpath(screenshots);
    struct Case {
        int language;
        QString name;
        QStringList texts;
    };
    for (const Case& c :
         {Case{1, "en", {"Configuration report", "Operator Ana Lima", "Date and time"}},
          Case{3, "de", {"Konfigurationsbericht", "Bediener Ana Lima", "Datum und Uhrzeit"}}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QString pdf = File("report-" + c.name + ".pdf");
        const Run run =
            CliWith("[INTERFACE]\nLANGUAGE=" + QString::number(c.language) + "\nOPERATOR=Ana Lima",
                    {"report", "--pdf", pdf});
        ASSERT_EQ(run.status, 0) << run.output.toStdString();
        const QString text = PdfText(pdf);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        EXPECT_TRUE(text.contains("PT-300 — "));
        EXPECT_TRUE(text.contains("0x0300, 1, 2, 0x0105"));
        // Spaces are removed because extraction may break the long hex string across words.
        EXPECT_TRUE(QString(text).remove(' ').contains(digest)) << text.toStdString();
        // The first page, for people to look at.
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                                  screenshots + "/" + c.name + "-report"});
        EXPECT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 0);
    }
}

TEST_F(CliReportTest, ValuesThatCannotBeReadAreMarkedAndTheCommandFails) {
    // The device falls silent after the search and the first reads.
    StartSimulator({"--stop-after", "14"});
    const QString pdf = File("partial.pdf");
    const Run run = CliMerged({"report", "--pdf", pdf});
    // The command fails, yet a PDF is still written, and it carries the notice and the markers.
    EXPECT_EQ(run.status, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Not every value could be read")) << run.output.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Not every value could be read: the report marks them as not read."));
    EXPECT_TRUE(text.contains("not read"));
}

TEST_F(CliReportTest, AReportThatCannotBeWrittenLeavesTheOldFileAndSaysWhy) {
    StartSimulator({});
    // A missing folder is found before the device is read.
    const Run missing = CliMerged({"report", "--html", File("no/such/folder/r.html")});
    // Status 2 and no device traffic: the folder check comes before the search.
    EXPECT_EQ(missing.status, 2) << missing.output.toStdString();
    EXPECT_TRUE(missing.output.contains("does not exist")) << missing.output.toStdString();

    const QString path = File("old.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of yesterday");
    }
    Run full;
    {
        // The limit holds only inside this block, so the report writer fails while the old file is
        // read back normally afterwards.
        const FileSizeLimit limit(2000); // smaller than any PDF report
        ASSERT_TRUE(limit.Active());
        full = CliMerged({"report", "--pdf", path});
    }
    EXPECT_EQ(full.status, 1) << full.output.toStdString();
    EXPECT_TRUE(full.output.contains("The report could not be written to the file " + path))
        << full.output.toStdString();
    EXPECT_TRUE(full.output.contains("File too large")) << full.output.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old file must stay byte for byte as it was, so a failed report never leaves it partly
    // overwritten.
    EXPECT_EQ(old.readAll(), "the report of yesterday");
}

} // namespace
