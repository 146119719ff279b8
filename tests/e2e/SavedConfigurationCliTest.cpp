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
        simulator.reset();
        QStringList arguments = {"--description", TestPaths::Bin("descriptors/PT-300.dsx"),
                                 "--link", link};
        if (sampleValues)
            arguments << "--values" << TestPaths::Source("tools/sim/samples/PT-300.cfg");
        simulator =
            std::make_unique<ChildProcess>(TestPaths::Bin("brevlo-sim"), arguments + options);
        const auto path = simulator->ReadLine();
        ASSERT_TRUE(path.has_value()) << "brevlo-sim did not start";
    }

    QString Cli(const QStringList& arguments, int* status) {
        ChildProcess cli(TestPaths::Bin("brevlo-cli"), arguments);
        const QString output = cli.ReadAll();
        *status = cli.Wait();
        return output;
    }

    QStringList FilledLines(const QString& path) const {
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
    EXPECT_TRUE(output.endsWith(QFileInfo(path).absoluteFilePath() + "\n")) << output.toStdString();

    const QStringList lines = FilledLines(path);
    // The pressure and the temperature move by themselves: up to 2 % above their start.
    const std::map<QString, std::pair<int, int>> moving = {{"PRESSURE", {1250, 1275}},
                                                           {"SENSOR_TEMPERATURE", {652, 666}}};
    const QStringList expected = {"[DEVICE]",
                                  "ID=768",
                                  "FIRMWARE=261",
                                  "HARDWARE=2",
                                  "VERSION=1",
                                  "[REGISTERS]",
                                  "DEVICE_ID=768",
                                  "FIRMWARE_VERSION=2",
                                  "HARDWARE_VERSION=261",
                                  "SLAVE_ADDRESS=1",
                                  "BAUD_RATE=3",
                                  "PRESSURE_UNIT=0",
                                  "DECIMALS=1",
                                  "RANGE_LOW=0",
                                  "RANGE_HIGH=4000",
                                  "PRESSURE",
                                  "SENSOR_TEMPERATURE",
                                  "STATUS_FLAGS=0",
                                  "OUTPUT_MODE=0",
                                  "DAMPING=20",
                                  "ALARM_LEVEL=1",
                                  "SERIAL_LOW=22136",
                                  "SERIAL_HIGH=18",
                                  "CALIBRATION_NUMBER=4660",
                                  "ZERO_TRIM=0",
                                  "UNLOCK_CODE=0",
                                  "PASSWORD=1234",
                                  "SERIAL_NUMBER=125678",
                                  "LABEL_NUMBER=125678"};
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        const auto range = moving.find(expected[i]);
        if (range == moving.end()) {
            EXPECT_EQ(lines[i], expected[i]);
            continue;
        }
        ASSERT_TRUE(lines[i].startsWith(expected[i] + "=")) << lines[i].toStdString();
        const int value = lines[i].section('=', 1).toInt();
        EXPECT_GE(value, range->second.first) << lines[i].toStdString();
        EXPECT_LE(value, range->second.second) << lines[i].toStdString();
    }
}

TEST_F(SavedConfigurationCliTest, SaveFailsWhenTheFileCannotBeWritten) {
    Start();
    int status = -1;
    Cli({"save", "--port", link, folder.filePath("no-such-folder/pt300.cfg")}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("no-such-folder/pt300.cfg")));
    Cli({"save", "--port", link}, &status);
    EXPECT_EQ(status, 2);
}

TEST_F(SavedConfigurationCliTest, ApplyWritesTheSavedConfigurationAndThenTheAddress) {
    Start({"--register", "41=35", "--register", "40=1"});
    const QString path = folder.filePath("pt300.cfg");
    int status = -1;
    Cli({"save", "--port", link, path}, &status);
    ASSERT_EQ(status, 0);

    Start({}, false);
    const QString output = Cli({"apply", "--port", link, path, "--address", "7"}, &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("DAMPING\t35")) << output.toStdString();
    EXPECT_TRUE(lines.contains("OUTPUT_MODE\t1")) << output.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "SLAVE_ADDRESS\t7");
    for (const QString& line : lines)
        EXPECT_EQ(line.count('\t'), 1) << line.toStdString();

    const QString read =
        Cli({"read", "--port", link, "DAMPING", "OUTPUT_MODE", "SLAVE_ADDRESS"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, "DAMPING\t3.5 s\nOUTPUT_MODE\t0-10 V\nSLAVE_ADDRESS\t7\n");
}

TEST_F(SavedConfigurationCliTest, ApplyRefusesAFileOfAnotherDeviceAndAsksForAnyVersion) {
    Start({}, false);
    const QString other = folder.filePath("other.cfg");
    const QString version = folder.filePath("version.cfg");
    const QByteArray registers = "[REGISTERS]\nDAMPING=44\n";
    for (const auto& [path, device] :
         {std::pair{other, QByteArray("[DEVICE]\nID=768\nFIRMWARE=262\nHARDWARE=2\nVERSION=1\n")},
          std::pair{version,
                    QByteArray("[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=3\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(device + registers);
    }
    int status = -1;
    Cli({"apply", "--port", link, other, "--address", "2"}, &status);
    EXPECT_EQ(status, 1);
    Cli({"apply", "--port", link, version, "--address", "2"}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Cli({"read", "--port", link, "DAMPING", "SLAVE_ADDRESS"}, &status),
              "DAMPING\t0.0 s\nSLAVE_ADDRESS\t0\n");

    const QString output =
        Cli({"apply", "--port", link, version, "--any-version", "--address", "2"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "DAMPING\t44\nSLAVE_ADDRESS\t2\n");

    for (const char* address : {"0", "256", "x"}) {
        Cli({"apply", "--port", link, version, "--any-version", "--address", address}, &status);
        EXPECT_EQ(status, 2) << address;
    }
}

TEST_F(SavedConfigurationCliTest, ApplyFailsOnAnInvalidValueButTheDeviceStillGetsItsAddress) {
    Start({}, false);
    const QString path = folder.filePath("invalid.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n"
               "[REGISTERS]\nOUTPUT_MODE=1\nDAMPING=900\n");
    file.close();
    int status = -1;
    const QString output = Cli({"apply", "--port", link, path, "--address", "12"}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "SLAVE_ADDRESS\t12\n");
    EXPECT_EQ(Cli({"read", "--port", link, "OUTPUT_MODE", "SLAVE_ADDRESS"}, &status),
              "OUTPUT_MODE\t4-20 mA\nSLAVE_ADDRESS\t12\n");
}

TEST_F(SavedConfigurationCliTest, ApplyNeedsTheDevicePassword) {
    Start({"--register", "345=4321"}, false);
    const QString path = folder.filePath("password.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n"
               "[REGISTERS]\nDAMPING=15\nPASSWORD=1234\n");
    file.close();
    int status = -1;
    EXPECT_TRUE(Cli({"apply", "--port", link, path, "--address", "3"}, &status).isEmpty());
    EXPECT_EQ(status, 1);
    const QString output =
        Cli({"apply", "--port", link, path, "--address", "3", "--password", "4321"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "DAMPING\t15\nPASSWORD\t1234\nSLAVE_ADDRESS\t3\n");
    // The file's password is the device's now.
    Cli({"apply", "--port", link, path, "--address", "4"}, &status);
    EXPECT_EQ(status, 0);
}

} // namespace
