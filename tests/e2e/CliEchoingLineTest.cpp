// brevlo-cli on a two-wire line: the adapter echoes every request and the device answers 3 ms
// after it, at the rate the line is set to.
#include "CliSimulatorFixture.h"
#include "TestPaths.h"

namespace {

class CliEchoingLineTest : public CliSimulatorFixture {
protected:
    // brevlo-cli with the line options at 38400 bit/s, standard error mixed into the output.
    Run CliWithErrors(const QStringList& arguments) {
        ChildProcess cli(
            "/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" 2>&1", TestPaths::Bin("brevlo-cli")} +
                           arguments +
                           QStringList{"--port", link, "--baud", "38400", "--parity", "none",
                                       "--stop-bits", "2", "--timeout", "300"});
        Run run;
        run.output = cli.ReadAll();
        run.status = cli.Wait();
        return run;
    }
};

TEST_F(CliEchoingLineTest, ReadsAsOnACleanLineAndWritesSucceedOnlyWhenCarriedOut) {
    StartSimulator({"--pace"});
    const Run clean = CliWithErrors({"read", "DAMPING", "SERIAL_NUMBER"});
    ASSERT_EQ(clean.status, 0) << clean.output.toStdString();
    simulator.reset();

    struct Case {
        QStringList faults;
        int status;
        QString said;
        QString damping; // what the device holds afterwards (0.0 s before the write)
    };
    const Case cases[] = {
        {{}, 0, "DAMPING\t7.0 s", "DAMPING\t7.0 s"},
        {{"--refuse-writes", "2"},
         1,
         "refused the request with exception code 2",
         "DAMPING\t0.0 s"},
        {{"--drop-writes"}, 1, "No answer from slave 1 at 38400 bit/s.", "DAMPING\t0.0 s"},
    };
    for (const Case& c : cases) {
        StartSimulator(QStringList{"--pace", "--echo", "--turnaround", "3"} + c.faults);
        const Run read = CliWithErrors({"read", "DAMPING", "SERIAL_NUMBER"});
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.output, clean.output);
        const Run write = CliWithErrors({"write", "--trace", "DAMPING=7.0"});
        EXPECT_EQ(write.status, c.status) << write.output.toStdString();
        EXPECT_TRUE(write.output.contains(c.said)) << write.output.toStdString();
        // The trace shows the write and, marked, its echo.
        EXPECT_TRUE(write.output.contains(" ms sent 01 06 00 29 00 46 D9 F0"))
            << write.output.toStdString();
        EXPECT_TRUE(write.output.contains(" ms echo 01 06 00 29 00 46 D9 F0"))
            << write.output.toStdString();
        const Run after = CliWithErrors({"read", "DAMPING"});
        EXPECT_TRUE(after.output.contains(c.damping)) << after.output.toStdString();
        simulator.reset();
    }
}

} // namespace
