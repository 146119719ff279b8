#include "records/ConfigurationReport.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

namespace Report = ConfigurationReport;

TEST(ConfigurationReportTest, AUnitsFileNameHoldsNoCharacterAFolderCouldNotTake) {
    const QDateTime time(QDate(2026, 12, 13), QTime(9, 42, 12), QTimeZone::utc());
    struct Case {
        QString model;
        int address;
        QString serial;
        QString expected;
    };
    for (const Case& c : {
             Case{"PT-300", 12, "SN 125673", "PT-300_a12_SN-125673_20261213-094212.pdf"},
             Case{"PT-300", 7, "", "PT-300_a7_20261213-094212.pdf"},
             Case{"FT-50", 3, "  ", "FT-50_a3_20261213-094212.pdf"},
             // A serial from a device is any text: no folder, no hidden name, no colon.
             Case{"TT/100", 247, "../x:y*?", "TT-100_a247_..-x-y-_20261213-094212.pdf"},
         }) {
        const QString name = Report::UnitFileName(c.model, c.address, c.serial, time);
        EXPECT_EQ(name.toStdString(), c.expected.toStdString());
        EXPECT_FALSE(name.contains('/'));
    }
}

// The report names the line the unit was configured on; over a network port the rate and
// framing were the server's own and never ours, so it names none.
TEST(ConfigurationReportTest, TheLineNamesTheRateOnlyWhereItWasOurs) {
    struct Case {
        const char* port;
        const char* line;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0, 115200 bit/s, 8N2, slave 5"},
        {"tcp://10.0.0.5:502", "tcp://10.0.0.5:502, slave 5"},
        {"rtu+tcp://10.0.0.7:4001", "rtu+tcp://10.0.0.7:4001, slave 5"},
    };
    for (const Case& c : cases) {
        const ConnectionSettings settings{QString::fromLatin1(c.port), 7, 3, 2, 1, 300, 5};
        EXPECT_EQ(Report::LineText(settings), QString::fromLatin1(c.line)) << c.port;
    }
}

TEST(ConfigurationReportTest, TheFormFollowsTheSuffixInAnyCase) {
    EXPECT_EQ(Report::FormFor("unit.pdf"), Report::Form::Pdf);
    EXPECT_EQ(Report::FormFor("UNIT.PDF"), Report::Form::Pdf);
    EXPECT_EQ(Report::FormFor("unit.html"), Report::Form::Html);
    EXPECT_EQ(Report::FormFor("unit.pdf.html"), Report::Form::Html);
    EXPECT_EQ(Report::FormFor("unit"), Report::Form::Html);
}

// Texts of descriptions and devices are data, never markup: a display text with angle brackets
// or an ampersand shows as it stands and cannot open an element of its own.
TEST(ConfigurationReportTest, TheHtmlEscapesEveryTextOfTheDevice) {
    Report::Document document;
    document.model = "PT-300 <b>";
    document.screens.push_back({"Measurement & Co",
                                "Range",
                                {{"UNIT", "Pressure unit", "UNIT", "<script>x</script>", true}}});
    const QString html = Report::Html(document);
    EXPECT_TRUE(html.contains("&lt;script&gt;x&lt;/script&gt;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("Measurement &amp; Co / Range"));
    EXPECT_TRUE(html.contains("PT-300 &lt;b&gt;"));
    // One file: no link to a style sheet, picture or script beside it.
    EXPECT_FALSE(html.contains("<link"));
    EXPECT_FALSE(html.contains("src="));
}

TEST(ConfigurationReportTest, AFileThatCannotBeReadHasNoDigest) {
    EXPECT_EQ(Report::FileSha256(QString()), QString());
    EXPECT_EQ(Report::FileSha256("/no/such/file"), QString());
    EXPECT_EQ(Report::FileSha256("/dev/null").size(), 0) << "not a regular file";
}

} // namespace
