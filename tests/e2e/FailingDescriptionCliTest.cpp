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

    // Runs the case against brevlo-sim; the output (standard output and error together) and
    // the exit status.
    QString Run(const CliCase& c, int* status) {
        const QString link = folder.filePath("ttySIM");
        QStringList simulatorArguments{
            "--description", folder.filePath(QStringLiteral("descriptors/%1.dsx").arg(c.model)),
            "--link", link};
        for (const QString& value : c.registers)
            simulatorArguments << "--register" << value;
        ChildProcess simulator(TestPaths::Bin("brevlo-sim"), simulatorArguments);
        EXPECT_TRUE(simulator.ReadLine().has_value()) << "brevlo-sim did not start";

        QStringList arguments = c.arguments;
        arguments.replaceInStrings("FOLDER", folder.path());
        // Standard error into the output, under the program's own exit status.
        ChildProcess cli(
            "/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" 2>&1", folder.filePath("brevlo-cli")} +
                           arguments + QStringList{"--port", link, "--timeout", "300"});
        QString output = cli.ReadAll();
        *status = cli.Wait();
        return output;
    }

    QTemporaryDir folder;
};

TEST_P(FailingDescriptionCliTest, EndsWithStatus1AndAClearMessage) {
    const CliCase& c = GetParam();
    int status = 0;
    const QString output = Run(c, &status);
    EXPECT_EQ(status, 1) << output.toStdString();
    for (const QString& text : c.expected)
        EXPECT_TRUE(output.contains(text)) << text.toStdString() << " not in\n"
                                           << output.toStdString();
    // Nothing half-written.
    EXPECT_FALSE(QFile::exists(folder.filePath("saved.cfg")));
}

// A virtual register one of whose parts no read gives is not read, as a register whose read
// failed: the save goes through and leaves it out, so a batch never writes a made-up number.
TEST_F(FailingDescriptionCliTest, ASaveOverAPartWithoutValueLeavesThatRegisterOut) {
    int status = 1;
    const QString output = Run(
        {"SaveOverAPartWithoutValue", "XR-7", {"10=4", "12=1"}, {"save", "FOLDER/saved.cfg"}, {}},
        &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    QFile saved(folder.filePath("saved.cfg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << output.toStdString();
    const QString content = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(content.contains("\nSERIAL_LOW=")) << content.toStdString();
    EXPECT_FALSE(content.contains("\nSERIAL=")) << content.toStdString();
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
                 "[Settings / Identification]\nSERIAL\t\n", "[Settings / Gain]", "GAIN"}},
        CliCase{"ReadOfANamedRegister",
                "XR-7",
                {"10=0"},
                {"read", "RATIO"},
                {"Division by zero", "VALUE/DIVISOR"}},
        CliCase{"ReadWithAnIdentifierNoRuleCanName",
                "XR-8",
                {"10=4", "11=12"},
                {"read"},
                {"Settings / Main: ", "TAG-NO"}}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

} // namespace
