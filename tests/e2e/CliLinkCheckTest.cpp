/*
 * Runs brevlo-cli's link-check against brevlo-sim and checks its text or JSON report. The
 * simulator is started with echo, pacing, turnaround, delay or silence options, and each test
 * compares what the check measured and suggested against those settings. The JSON fields
 * turnaroundMs, neededTimeoutMs, suggestedTimeoutMs and linkWaitMs are bounded using the delays
 * the simulator was given.
 */
#include "CliSimulatorFixture.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

using CliLinkCheckTest = CliSimulatorFixture;

TEST_F(CliLinkCheckTest, AnAdapterThatEchoesIsRecognised) {
    StartSimulator({"--echo"});
    const Run run = Cli({"link-check", "--requests", "3"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("adapter echoes requests: yes")) << run.output.toStdString();
    // The third request is still reported as answered, so the echo of each request is not taken as
    // its answer.
    EXPECT_TRUE(run.output.contains("request 3: answer after")) << run.output.toStdString();
}

// The turnaround counts from the end of the echo; the TIMEOUT suggested covers it twice over.
TEST_F(CliLinkCheckTest, TheTurnaroundBehindAnEchoIsMeasuredAndCovered) {
    StartSimulator({"--echo", "--pace", "--turnaround", "15"});
    const Run run = Cli({"link-check", "--requests", "2", "--json"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    const QJsonObject report = Json(run);
    EXPECT_TRUE(report["echo"].toBool());
    const double turnaround = report["turnaroundMs"].toObject()["maximum"].toDouble();
    // The simulator was told to wait 15 ms, and the test accepts a measured maximum of 14.0 ms or
    // more.
    EXPECT_GE(turnaround, 14.0) << run.output.toStdString();
    // A measured maximum of 15.2 ms requires a suggestion of at least 30.4 ms.
    EXPECT_GE(report["suggestedTimeoutMs"].toInt(), 2 * turnaround);
    EXPECT_GE(report["neededTimeoutMs"].toInt(), turnaround);

    // However fast the device, the suggestion is never 0 ms.
    StartSimulator({});
    // The second simulator is started with no options, and the suggestion must still be at least
    // 20 ms.
    EXPECT_GE(Json(Cli({"link-check", "--requests", "2", "--json"}))["suggestedTimeoutMs"].toInt(),
              20);
}

TEST_F(CliLinkCheckTest, ASlowDeviceGetsATimeoutThatCoversItsAnswers) {
    StartSimulator({"--delay", "60"});
    const Run run = Cli({"link-check", "--requests", "2", "--json"});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    const QJsonObject report = Json(run);
    EXPECT_FALSE(report["echo"].toBool());
    EXPECT_EQ(report["answered"].toInt(), 2);
    ASSERT_EQ(report["requests"].toArray().size(), 2);
    for (const QJsonValue request : report["requests"].toArray())
        EXPECT_GE(request["roundTripMs"].toDouble(), 60.0);
    // Every answer took 60 ms or more, of which the link covers linkWaitMs by itself.
    const int linkWait = report["linkWaitMs"].toInt();
    // With linkWaitMs at 15 and a 60 ms delay, needed must be at least 45 and suggested at least
    // 105. Because the suggestion is a multiple of 10, that makes it at least 110.
    EXPECT_GE(report["neededTimeoutMs"].toInt(), 60 - linkWait);
    EXPECT_GE(report["suggestedTimeoutMs"].toInt(), 2 * 60 - linkWait);
    EXPECT_EQ(report["suggestedTimeoutMs"].toInt() % 10, 0);
}

// What the line did beside what the user set: the echo against ECHO, the device's answer
// against TIMEOUT.
TEST_F(CliLinkCheckTest, TheSettingsAreNamedBesideWhatTheLineDid) {
    const struct {
        QStringList simulator;
        QStringList options;
        QString said;
    } cases[] = {
        {{"--echo"},
         {"--echo", "off"},
         "adapter echoes requests: yes; ECHO is Off (2)\n"
         "The line sends every request back, but ECHO is set to "
         "Off (2)."},
        {{},
         {"--echo", "on"},
         "adapter echoes requests: no; ECHO is On (1)\nThe line does "
         "not send the requests back, but ECHO is set to On (1)."},
        {{}, {}, "adapter echoes requests: no; ECHO is Auto (0)\nturnaround"},
        {{"--delay", "180"},
         {"--timeout", "100"},
         "slave 1 answered after 18"}, // 180 ms and the answer's time on the wire
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        StartSimulator(c.simulator);
        QStringList options = c.options;
        // The default --timeout of 300 is added only when a case gives none, so the delay case
        // keeps its 100 ms.
        if (!options.contains("--timeout"))
            options << "--timeout"
                    << "300";
        const Run run = Cli(QStringList{"link-check", "--requests", "2", "--port", link, "--baud",
                                        "115200", "--parity", "none", "--stop-bits", "2"} +
                                options,
                            false);
        // In the delay case, "answered after 18" matches any time from 180 to 189 ms.
        EXPECT_TRUE(run.output.contains(c.said)) << options.join(' ').toStdString() << "\n"
                                                 << run.output.toStdString();
        simulator.reset();
    }
}

TEST_F(CliLinkCheckTest, ASilentLineEndsAfterTheFirstRequest) {
    StartSimulator({"--silent"});
    // Only the first request is tried. Its failure counts three attempts, and no second request is
    // reported.
    const Run run = Cli({"link-check", "--listen", "0", "--timeout", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.contains(QRegularExpression(
        "request 1: no intact answer: No answer from slave 1 at \\d+ bit/s\\. \\(3 attempts\\)")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("request 2"));
    EXPECT_TRUE(run.output.contains("the device did not answer")) << run.output.toStdString();
}

} // namespace
