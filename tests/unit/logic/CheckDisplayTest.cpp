/*
 * Runs the command-line tool's check command with JSON output on a folder of descriptors and
 * checks which registers fail to display. Each failure is reported with its file, register and
 * error text. One test expects the shipped sample models to have no failures. The other copies two
 * fixture files into a temporary folder and expects four failures in a fixed order.
 */
#include "TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Waits with no timeout, and a nonzero exit prints the tool's stderr. These failures are not
// fatal, so output that is not a JSON object still comes back as an empty object.
QJsonObject CheckJson(const QString& folder) {
    QProcess process;
    process.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
                  {QStringLiteral("check"), QStringLiteral("--json"), folder});
    EXPECT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Formats each displayFailures entry as "file register: text"; an empty register gives "file :
// text", as in the last expected line.
QStringList Failures(const QJsonObject& result) {
    QStringList lines;
    for (const auto& entry : result.value(QStringLiteral("displayFailures")).toArray()) {
        const QJsonObject failure = entry.toObject();
        lines.append(failure.value(QStringLiteral("file")).toString() + QLatin1Char(' ') +
                     failure.value(QStringLiteral("register")).toString() + QStringLiteral(": ") +
                     failure.value(QStringLiteral("text")).toString());
    }
    return lines;
}

TEST(CheckDisplay, SampleModelsShowEveryRegister) {
    const QJsonObject result = CheckJson(TestPaths::Source(QStringLiteral("data/descriptors")));
    // Without this key, the failure list would be empty and the next check would pass without
    // testing anything.
    ASSERT_TRUE(result.contains(QStringLiteral("displayFailures")));
    EXPECT_EQ(Failures(result), QStringList());
}

TEST(CheckDisplay, RegistersWhoseDisplayFailsAreFlagged) {
    // The temporary folder and its copies are removed when it goes out of scope at the end of the
    // test.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures(QStringLiteral("check/display-faults.dsx")),
                            folder.filePath(QStringLiteral("display-faults.dsx"))));
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures(QStringLiteral("check/faulty.dsx")),
                            folder.filePath(QStringLiteral("faulty.dsx"))));
    const QStringList failures = Failures(CheckJson(folder.path()));
    // All failures are joined into the message, so a wrong count shows each of them.
    ASSERT_EQ(failures.size(), 4) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(failures[0], QStringLiteral("display-faults.dsx HALF_FORMULA: Syntax error in "
                                          "expression VALUE *"));
    // Only the prefix is checked for DIVIDED, because its error text is not fixed here.
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("display-faults.dsx DIVIDED: ")));
    EXPECT_EQ(failures[2], QStringLiteral("display-faults.dsx ORPHAN: Sub expression <MISSING > "
                                          "in <MISSING = 1> is not valid."));
    // An identifier the evaluator refuses: every evaluation fails, reported once.
    EXPECT_EQ(failures[3], QStringLiteral("faulty.dsx : 2ND VALUE is not a valid variable name."));
}

} // namespace
