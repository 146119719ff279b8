/*
 * Runs brevlo-sim and brevlo-cli as separate child processes. Start launches the simulator on a
 * link inside the temporary folder with the PT-300 description, the sample values when asked and
 * any extra options, and waits for its first output line. Cli runs the command-line tool and
 * returns its output and exit status. FilledLines reads a saved file without its empty lines. One
 * test checks a saved file line by line in description order; the other checks the exit statuses
 * for an unwritable file and for a missing file argument.
 */
#include "ChildProcess.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// brevlo-cli saving the configuration of a brevlo-sim serving the shipped PT-300 with the
// demo's values, and applying saved configurations to it.
class SavedConfigurationCliTest : public ::testing::Test {
protected:
    // The demo's values, or all registers at zero.
    void Start(const QStringList& options = {}, bool sampleValues = true) {
        ASSERT_TRUE(folder.isValid());
        link = folder.filePath("ttySIM");
        // Releases any earlier simulator before another is started on the same link.
        simulator.reset();
        QStringList arguments = {"--description", TestPaths::Bin("descriptors/PT-300.dsx"),
                                 "--link", link};
        if (sampleValues)
            arguments << "--values" << TestPaths::Source("tools/sim/samples/PT-300.cfg");
        simulator =
            std::make_unique<ChildProcess>(TestPaths::Bin("brevlo-sim"), arguments + options);
        // The first line read is taken as the sign that the simulator is serving; no line means it
        // ended without output.
        const auto path = simulator->ReadLine();
        ASSERT_TRUE(path.has_value()) << "brevlo-sim did not start";
    }

    QString Cli(const QStringList& arguments, int* status) {
        ChildProcess cli(TestPaths::Bin("brevlo-cli"), arguments);
        // The output is read before waiting for the exit status.
        QString output = cli.ReadAll();
        *status = cli.Wait();
        return output;
    }

    // Blank lines, including the one after the final newline, are dropped; an unreadable file
    // gives an empty list, which then fails the size check.
    [[nodiscard]] QStringList FilledLines(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (!line.isEmpty())
                lines << line;
        return lines;
    }

    QTemporaryDir folder;
    QString link;
    std::unique_ptr<ChildProcess> simulator;
};

TEST_F(SavedConfigurationCliTest, SaveWritesEveryRegisterOfTheDeviceInDescriptionOrder) {
    Start();
    const QString path = folder.filePath("pt300.cfg");
    int status = -1;
    const QString output = Cli({"save", "--port", link, path}, &status);
    ASSERT_EQ(status, 0) << output.toStdString();
    // The last output line is the saved file's absolute path.
    EXPECT_TRUE(output.endsWith(QFileInfo(path).absoluteFilePath() + "\n")) << output.toStdString();

    const QStringList lines = FilledLines(path);
    // The pressure and the temperature move by themselves: up to 2 % above their start.
    const std::map<QString, std::pair<int, int>> moving = {{"PRESSURE", {1250, 1275}},
                                                           {"SENSOR_TEMPERATURE", {652, 666}}};
    // PRESSURE and SENSOR_TEMPERATURE appear as bare names here; the loop checks their values by
    // range instead of by text.
    const QStringList expected = {
        "[DEVICE]",           "ID=768",           "FIRMWARE=261",    "HARDWARE=2",
        "VERSION=1",          "[REGISTERS]",      "DEVICE_ID=768",   "FIRMWARE_VERSION=261",
        "HARDWARE_VERSION=2", "SLAVE_ADDRESS=1",  "BAUD_RATE=3",     "PRESSURE_UNIT=0",
        "DECIMALS=1",         "RANGE_LOW=0",      "RANGE_HIGH=4000", "PRESSURE",
        "SENSOR_TEMPERATURE", "STATUS_FLAGS=0",   "OUTPUT_MODE=0",   "DAMPING=20",
        "ALARM_LEVEL=1",      "SERIAL_LOW=22136", "SERIAL_HIGH=18",  "CALIBRATION_NUMBER=4660",
        "ZERO_TRIM=0",        "UNLOCK_CODE=0",    "PASSWORD=1234",   "SERIAL_NUMBER=125678",
        "LABEL_NUMBER=125678"};
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    // For a bare name the line must be "NAME=value" with the value in range, e.g. "PRESSURE=1262"
    // passes, since 1250 ≤ 1262 ≤ 1275.
    for (int i = 0; i < expected.size(); ++i) {
        const auto range = moving.find(expected[i]);
        if (range == moving.end()) {
            EXPECT_EQ(lines[i], expected[i]);
            continue;
        }
        ASSERT_TRUE(lines[i].startsWith(expected[i] + "=")) << lines[i].toStdString();
        // section('=', 1) takes the text after the first '='.
        const int value = lines[i].section('=', 1).toInt();
        EXPECT_GE(value, range->second.first) << lines[i].toStdString();
        EXPECT_LE(value, range->second.second) << lines[i].toStdString();
    }
}

TEST_F(SavedConfigurationCliTest, SaveFailsWhenTheFileCannotBeWritten) {
    Start();
    int status = -1;
    // The parent folder does not exist: status 1, and no file is left behind.
    Cli({"save", "--port", link, folder.filePath("no-such-folder/pt300.cfg")}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("no-such-folder/pt300.cfg")));
    // No file argument: status 2, apart from the write failure's 1.
    Cli({"save", "--port", link}, &status);
    EXPECT_EQ(status, 2);
}

} // namespace
