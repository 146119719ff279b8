/*
 * Tests run the command-line tool's "check" command as a separate process on a folder of
 * descriptions, capturing its exit status, standard output and standard error. CheckJson adds
 * --json and parses the output into an object with "pairings", "warnings" and "error" entries.
 * Warnings flattens the warnings into "file: text" lines. Faulty content must produce warnings
 * with status 0. A file that does not load must give status 1 and name the file in both output
 * modes. The shipped sample folder must pair every model with no warnings.
 */
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// waitForFinished(-1) waits with no timeout, and both streams are read only after the process has
// ended.
CliRun Check(const QStringList& arguments) {
    QProcess process;
    process.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
                  QStringList{QStringLiteral("check")} + arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A descriptors folder made of fixtures.
class CheckCatalogue : public testing::Test {
protected:
    void Place(const QString& fixture, const QString& name) {
        ASSERT_TRUE(QFile::copy(TestPaths::Fixtures(fixture), folder.filePath(name)));
    }
    QJsonObject CheckJson(int expectedStatus) {
        const CliRun run = Check({QStringLiteral("--json"), folder.path()});
        // On a status mismatch, standard error is printed to show why the tool failed.
        EXPECT_EQ(run.status, expectedStatus) << run.err.toStdString();
        // Output that is not valid JSON yields an empty object, so the later checks fail instead
        // of crashing.
        return QJsonDocument::fromJson(run.out).object();
    }

    QTemporaryDir folder;
};

// Warnings keep the tool's order, because the test compares them by position.
QStringList Warnings(const QJsonObject& result) {
    QStringList texts;
    for (const auto& entry : result.value(QStringLiteral("warnings")).toArray())
        texts.append(entry.toObject().value(QStringLiteral("file")).toString() + ": " +
                     entry.toObject().value(QStringLiteral("text")).toString());
    return texts;
}
} // namespace

TEST_F(CheckCatalogue, WarnsAboutWhatTheProgramWouldIgnoreButSucceeds) {
    Place("check/faulty.dsx", "faulty.dsx");
    Place("check/faulty.isx", "faulty.isx");
    Place("check/orphan.isx", "orphan.isx");
    Place("catalogue/minimal-v6.dsx", "lonely.dsx");
    const QJsonObject result = CheckJson(0);

    const QJsonArray pairings = result.value(QStringLiteral("pairings")).toArray();
    // Only faulty.dsx and faulty.isx pair. lonely.dsx and orphan.isx have no partner and only show
    // up as warnings.
    ASSERT_EQ(pairings.size(), 1);
    EXPECT_EQ(pairings[0].toObject().value(QStringLiteral("device")).toString(), "faulty.dsx");
    EXPECT_EQ(pairings[0].toObject().value(QStringLiteral("interface")).toString(), "faulty.isx");

    const QStringList warnings = Warnings(result);
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the long messages are split in two lines
    const QStringList expected = {
        "faulty.dsx: identification register HardwareVersion \"HW\" names no register",
        "faulty.dsx: protection register Personalization \"PASSWORD\" names no register",
        "faulty.dsx: register identifier \"2ND VALUE\" is no valid expression variable name",
        "faulty.dsx: register \"ID\": base register \"LATER\" names no register read before it",
        "faulty.isx: screen \"FIRST\" names register \"MISSING_ON_SCREEN\", which faulty.dsx "
        "lacks",
        "faulty.isx: the monitoring list names register \"MISSING_IN_MONITORING\", which "
        "faulty.dsx lacks",
        "lonely.dsx: pairs with no interface description",
        "orphan.isx: pairs with no device description",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    ASSERT_EQ(warnings.size(), expected.size()) << warnings.join('\n').toStdString();
    // Each warning must start with the expected text; anything after that prefix is not checked.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(warnings[i].startsWith(expected[i])) << warnings[i].toStdString();
}

TEST_F(CheckCatalogue, AnInterfaceDescriptionThatDoesNotLoadFailsTheCheck) {
    Place("catalogue/minimal-v6.dsx", "mini.dsx");
    Place("interface/missing-version.isx", "mini.isx");
    // In JSON mode the load failure is reported in the "error" entry and must name the offending
    // file.
    EXPECT_TRUE(CheckJson(1)
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("mini.isx")));
    // Without --json the same failure goes to standard error, again with status 1.
    const CliRun text = Check({folder.path()});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.err.contains("mini.isx")) << text.err.toStdString();
}

TEST(CheckShippedData, EverySampleModelPairsAndNothingIsIgnored) {
    const CliRun run = Check({TestPaths::Source(QStringLiteral("data/descriptors"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    for (const char* pairing :
         {"FT-50.dsx <-> FT-50.isx", "PT-300.dsx <-> PT-300.isx", "TT-100.dsx <-> TT-100.isx"})
        EXPECT_TRUE(out.contains(pairing)) << out.toStdString();
    // On failure only the last 2000 characters are shown, enough to see how the output ends.
    EXPECT_TRUE(out.endsWith("no warnings\n")) << out.right(2000).toStdString();
}
