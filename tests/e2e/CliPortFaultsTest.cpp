// What brevlo-cli says when the port is not there to be used: each cause is named, with the
// port, and ends the command with status 2 before anything is sent.
#include "CliSimulatorFixture.h"

#include <QFile>

namespace {

class CliPortFaultsTest : public CliSimulatorFixture {};

TEST_F(CliPortFaultsTest, EachCauseIsNamed) {
    StartSimulator({});
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Another program that opened the port first and keeps it: a shell holding it on a
    // descriptor, replaced by sleep (same process).
    ChildProcess holder("/bin/sh", {"-c", "exec 3<>\"$0\"; echo $$; exec sleep 60", link});
    const auto holderPid = holder.ReadLine();
    ASSERT_TRUE(holderPid.has_value());

    struct Case {
        QString port;
        QString expected;
    };
    const Case cases[] = {
        {folder.filePath("missing"),
         "The serial port " + folder.filePath("missing") + " does not exist."},
        {plain.fileName(), plain.fileName() + " is not a serial port."},
        {link, "The serial port " + link + " is in use by another program: sleep (pid " +
                   *holderPid + ")."},
    };
    for (const Case& c : cases) {
        const Run run = Cli({"identify", "--json", "--port", c.port}, false);
        EXPECT_EQ(run.status, 2) << c.port.toStdString();
        EXPECT_TRUE(Json(run)["error"].toString().contains(c.expected)) << run.output.toStdString();
    }

    // The port is free again: the device answers.
    holder.Stop();
    EXPECT_EQ(Cli({"identify"}).status, 0);
}

} // namespace
