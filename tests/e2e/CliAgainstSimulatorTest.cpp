/*
 * Runs the built brevlo-sim and brevlo-cli against each other over a pseudo-terminal. Start
 * launches the simulator with the PT-300 description and a symbolic link in a temporary folder,
 * and waits for its first output line. Cli then runs one command on that link and returns its
 * output and exit status. Start must come first, since it sets link.
 */
#include "ChildProcess.h"
#include "TestPaths.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The programs themselves: brevlo-sim serving the shipped PT-300 behind a symbolic link, and
// brevlo-cli finding and reading it.
class CliAgainstSimulatorTest : public ::testing::Test {
protected:
    void Start(const QStringList& options) {
        ASSERT_TRUE(folder.isValid());
        link = folder.filePath("ttySIM");
        simulator = std::make_unique<ChildProcess>(
            TestPaths::Bin("brevlo-sim"),
            QStringList{"--description", TestPaths::Bin("descriptors/PT-300.dsx"), "--link", link} +
                options);
        // The simulator's first printed line is its pty path, taken as the sign it is ready; no
        // line means it never wrote one.
        const auto path = simulator->ReadLine();
        ASSERT_TRUE(path.has_value()) << "brevlo-sim did not start";
        ASSERT_TRUE(path->startsWith("/dev/pts/")) << path->toStdString();
    }

    QString Cli(const QStringList& arguments, int* status) {
        ChildProcess cli(TestPaths::Bin("brevlo-cli"), arguments);
        QString output = cli.ReadAll();
        *status = cli.Wait();
        return output;
    }

    QTemporaryDir folder;
    QString link;
    std::unique_ptr<ChildProcess> simulator;
};

TEST_F(CliAgainstSimulatorTest, IdentifyAndReadTheSimulatedDevice) {
    // Registers 60 and 61 are preset here; the expected SERIAL_NUMBER text below comes from these
    // two values.
    Start({"--register", "60=0x5678", "--register", "61=0x0012"});
    int status = -1;
    const QString identified = Cli({"identify", "--port", link, "--baud", "115200"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(identified.contains("PT-300\tPT-300 Pressure Transmitter"))
        << identified.toStdString();
    EXPECT_TRUE(identified.contains("identifier 0x0300")) << identified.toStdString();

    const QString read =
        Cli({"read", "--port", link, "DEVICE_ID", "SERIAL_NUMBER", "PASSWORD"}, &status);
    EXPECT_EQ(status, 0);
    // The password register's value is the device password: never shown.
    EXPECT_EQ(read, "DEVICE_ID\t0x0300\nSERIAL_NUMBER\tSN 125678\nPASSWORD\t****\n");

    Cli({"read", "--port", link, "NO_SUCH_REGISTER"}, &status);
    // Status 2 marks an unknown register name, apart from status 1, which a silent device gives.
    EXPECT_EQ(status, 2);
}

TEST_F(CliAgainstSimulatorTest, ASilentDeviceIsNotIdentified) {
    Start({"--silent"});
    int status = -1;
    const QString output = Cli({"identify", "--port", link}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(output.isEmpty());
}

TEST_F(CliAgainstSimulatorTest, TheSimulatorRemovesItsLinkWhenStopped) {
    Start({});
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    simulator->Stop();
    // Both checks are needed: exists() follows the link, so a dangling link would pass it but fail
    // isSymLink.
    EXPECT_FALSE(QFileInfo(link).exists());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

} // namespace
