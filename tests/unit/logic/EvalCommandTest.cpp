/*
 * Runs the eval command with an expression and optional NAME=value bindings, then checks the
 * printed result, the error report and the exit code. The exit code is 0 on success, 1 on an
 * evaluation error and 2 on bad arguments.
 */
#include "TestPaths.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Holds the exit code and both output streams of one run, decoded as UTF-8.
struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

CliRun Eval(const QStringList& arguments) {
    QProcess cli;
    cli.start(TestPaths::Bin(QStringLiteral("brevlo-cli")), QStringList{"eval"} + arguments);
    // A run that takes longer than 60000 ms fails this expectation.
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

TEST(EvalCommand, PrintsTheValueWithAllSignificantDigits) {
    const struct {
        QStringList arguments;
        const char* printed;
    } cases[] = {
        {{"1+2*3"}, "7\n"},
        {{"ACOS(-1)"}, "3.141592\n"},
        {{"pi"}, "3.14159265358979\n"},
        {{"1/3"}, "0.33333333333333333334\n"}, // 20 digits: extended, not double precision
        {{"MODE=2 & LEVEL>TEMP", "MODE=2", "LEVEL=10", "TEMP=9.5"}, "1\n"},
        {{"VALUE+1", "VALUE=2^63-1"}, "9223372036854775808\n"},
        {{"-0"}, "0\n"},
    };
    // SCOPED_TRACE tags any failure with the argument line of its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = Eval(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromLatin1(c.printed));
    }
}

TEST(EvalCommand, PrintsTheErrorWithSubExpressionAndInvalidPortion) {
    CliRun run = Eval({"MIN(1,2,3)"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QStringLiteral("Sub expression <1,2> in <MIN(1,2,3)> is not valid.\n"
                                      "sub-expression: MIN(1,2,3)\n"
                                      "invalid portion: 1,2\n"));
    // The bindings A and B feed the lowercase a and b of the expression, so the division by zero
    // comes from B=0. Each error prints three lines: the message, the sub-expression and the
    // invalid portion.
    run = Eval({"1+a/b", "A=1", "B=0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("Division by zero in expression a/b\n"
                                      "sub-expression: 1+a/b\n"
                                      "invalid portion: a/b\n"));
    // A binding whose name starts with a digit is refused.
    run = Eval({"A", "1A=3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("1A is not a valid variable name.\n")));
}

TEST(EvalCommand, RefusesMissingArguments) {
    // Giving no expression exits with 2, and so does a second argument without "=".
    EXPECT_EQ(Eval({}).exitCode, 2);
    EXPECT_EQ(Eval({"A", "A"}).exitCode, 2);
}

} // namespace
