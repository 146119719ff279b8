/*
 * Checks the PDF reports that apply --certificates writes, one per unit, by turning each PDF back
 * into text with the pdftotext tool and searching that text. A second test makes sure a folder
 * that does not exist, or a path that is a file, is rejected with a usage status before anything
 * is written to the device.
 */
#include "CliSimulatorFixture.h"

#include "TestPaths.h"

#include <QDir>
#include <QProcess>

namespace {

// -raw keeps the text in stream order. NFKC normalisation and simplified() reduce line breaks and
// compatibility characters to plain text, so the phrase checks below can match across lines.
QString PdfText(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-raw", "-enc", "UTF-8", path, "-"});
    // If pdftotext is missing or hangs, this check fails and the returned text is empty.
    EXPECT_TRUE(process.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// apply --certificates DIR: one PDF report per unit, with the read-back of its pass.
class CliCertificatesTest : public CliSimulatorFixture {};

TEST_F(CliCertificatesTest, EachUnitGetsItsReportNamedFromModelAddressSerialAndTime) {
    StartSimulator({"--units", "2"});
    const QString certificates = folder.filePath("certificates");
    ASSERT_TRUE(QDir().mkpath(certificates));
    const Run run = Cli({"apply", TestPaths::Source("tools/sim/samples/PT-300.cfg"),
                         "--first-address", "10", "--count", "2", "--no-wait", "--serial",
                         "SERIAL_NUMBER", "--certificates", certificates});
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    // Sorting by name puts the file for address 10 before the one for 11, and the loop relies on
    // that order.
    const QStringList files = QDir(certificates).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (int unit = 0; unit < 2; ++unit) {
        SCOPED_TRACE(files[unit].toStdString());
        EXPECT_TRUE(files[unit].startsWith(QStringLiteral("PT-300_a%1_SN-").arg(10 + unit)));
        const QString text = PdfText(QDir(certificates).filePath(files[unit]));
        EXPECT_TRUE(text.contains("Read back after writing"));
        // The row shows expected and read, each as raw value and text (raw 20 is "2.0 s"),
        // followed by the result.
        EXPECT_TRUE(text.contains("DAMPING 20 (2.0 s) 20 (2.0 s) match")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("SLAVE_ADDRESS %1 %1 match").arg(10 + unit)));
        EXPECT_TRUE(text.contains(QStringLiteral("slave %1").arg(10 + unit)));
        EXPECT_TRUE(text.contains("PT-300.cfg"));
        EXPECT_FALSE(text.contains("Not every value could be read"));
    }
}

TEST_F(CliCertificatesTest, AFolderThatCannotTakeThemIsFoundBeforeAnyDeviceIsTouched) {
    StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg")});
    // The first path does not exist, and the second is an ordinary file rather than a folder.
    for (const QString& certificates :
         {folder.filePath("missing"), TestPaths::Source("README.md")}) {
        SCOPED_TRACE(certificates.toStdString());
        const Run run = Cli({"apply", TestPaths::Source("tools/sim/samples/PT-300.cfg"),
                             "--first-address", "10", "--no-wait", "--certificates", certificates});
        EXPECT_EQ(run.status, 2) << run.output.toStdString();
    }
    // The device still answers at its old address: nothing was written.
    const Run read = Cli({"read", "SLAVE_ADDRESS"});
    EXPECT_EQ(read.status, 0);
    // The device still reports address 1, which proves the certificate folder was checked before
    // the first write.
    EXPECT_EQ(read.output, "SLAVE_ADDRESS\t1\n");
}

} // namespace
