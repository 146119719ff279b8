// brevlo-cli read and save on descriptions whose rules fail for the device's values: the
// program ends with status 1 and a message naming what failed, never by an abort, and what
// can be shown still is.
#include "ChildProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct CliCase {
    const char* name;
    const char* model;     // XR-7 (failing-pages/rules) or XR-8 (failing-pages/undefinable)
    QStringList registers; // brevlo-sim --register values
    QStringList arguments;
    QStringList expected; // in the output (standard output and error together)
};

void PrintTo(const CliCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingDescriptionCliTest : public ::testing::TestWithParam<CliCase> {
protected:
    // brevlo-cli in a folder of its own, beside the texts and the two fixture models: it
    // takes its descriptions from beside itself.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QDir here(folder.path());
        ASSERT_TRUE(QFile::copy(TestPaths::Bin("brevlo-cli"), here.filePath("brevlo-cli")));
        Copy(TestPaths::Bin("strings"), here.filePath("strings"));
        for (const char* fixture : {"rules", "undefinable"})
            Copy(TestPaths::Fixtures(QStringLiteral("descriptors/failing-pages/") + fixture),
                 here.filePath("descriptors"));
    }

    static void Copy(const QString& from, const QString& to) {
        QDir().mkpath(to);
        QDirIterator files(from, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            ASSERT_TRUE(QFile::copy(path, QDir(to).filePath(files.fileName())));
        }
    }

    QTemporaryDir folder;
};

TEST_P(FailingDescriptionCliTest, EndsWithStatus1AndAClearMessage) {
    const CliCase& c = GetParam();
    const QString link = folder.filePath("ttySIM");
    QStringList simulatorArguments{
        "--description", folder.filePath(QStringLiteral("descriptors/%1.dsx").arg(c.model)),
        "--link", link};
    for (const QString& value : c.registers)
        simulatorArguments << "--register" << value;
    ChildProcess simulator(TestPaths::Bin("brevlo-sim"), simulatorArguments);
    ASSERT_TRUE(simulator.ReadLine().has_value()) << "brevlo-sim did not start";

    QStringList arguments = c.arguments;
    arguments.replaceInStrings("FOLDER", folder.path());
    // Standard error into the output, under the program's own exit status.
    ChildProcess cli("/bin/sh",
                     QStringList{"-c", "exec \"$0\" \"$@\" 2>&1", folder.filePath("brevlo-cli")} +
                         arguments + QStringList{"--port", link, "--timeout", "300"});
    const QString output = cli.ReadAll();
    EXPECT_EQ(cli.Wait(), 1) << output.toStdString();
    for (const QString& text : c.expected)
        EXPECT_TRUE(output.contains(text)) << text.toStdString() << " not in\n"
                                           << output.toStdString();
    // Nothing half-written.
    EXPECT_FALSE(QFile::exists(folder.filePath("saved.cfg")));
}

INSTANTIATE_TEST_SUITE_P(
    FailingRules, FailingDescriptionCliTest,
    ::testing::Values(
        // Every screen is read; the ones that cannot be shown say why, the others show.
        CliCase{"ReadDividingByZero",
                "XR-7",
                {"10=0", "12=1", "13=5"},
                {"read"},
                {"Settings / Ratio: ", "Division by zero", "VALUE/DIVISOR",
                 "Settings / Identification: SERIAL cannot be composed: its part SERIAL_EXT",
                 "[Settings / Gain]", "GAIN"}},
        CliCase{"ReadOfANamedRegister",
                "XR-7",
                {"10=0"},
                {"read", "RATIO"},
                {"Division by zero", "VALUE/DIVISOR"}},
        CliCase{"SaveOverAPartWithoutValue",
                "XR-7",
                {"10=4", "12=1"},
                {"save", "FOLDER/saved.cfg"},
                {"brevlo-cli save: ", "SERIAL cannot be composed: its part SERIAL_EXT"}},
        CliCase{"ReadWithAnIdentifierNoRuleCanName",
                "XR-8",
                {"10=4", "11=12"},
                {"read"},
                {"Settings / Main: ", "TAG-NO"}}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

} // namespace
