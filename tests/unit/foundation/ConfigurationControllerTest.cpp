/*
 * Exercises the settings controller against a default.ini inside a temporary application folder.
 * Each test starts from reset state. LoadSettings fills the values from the file or from defaults,
 * the getters and setters work on that state, and SaveSettings writes it back. Writing keeps what
 * a hand-edited file already holds and adds the keys it lacks. The checks cover defaults, fallback
 * for unreadable values, the round trip across a restart, the list of recent network ports, and a
 * save that fails.
 */
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/IniFile.h"

#include "TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Settings = Cconfigurationcontroller;

class ConfigurationControllerTest : public ::testing::Test {
protected:
    // A new empty folder for each test, removed when the fixture is destroyed.
    QTemporaryDir folder;

    // Points the application folder at the temporary folder and clears the controller's shared
    // state, so no test sees the file or values of another.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ApplicationFolder::SetOverride(folder.path());
        Settings::ResetForTests();
    }
    // Restores the default folder and state so later suites are unaffected.
    void TearDown() override {
        ApplicationFolder::SetOverride(QString());
        Settings::ResetForTests();
    }
    [[nodiscard]] QString SettingsPath() const {
        return folder.filePath(QStringLiteral("default.ini"));
    }
    // Gives an empty array when the file does not exist.
    [[nodiscard]] QByteArray ReadSettingsFile() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// No file exists, so every value is a default. The save writes three INTERFACE keys and seven
// COMMUNICATION keys.
TEST_F(ConfigurationControllerTest, WithoutSettingsFileDefaultsApplyAndShutdownWritesAllTenKeys) {
    Settings::LoadSettings();
    EXPECT_EQ(Settings::GetAutoWrite(), 2);
    EXPECT_EQ(Settings::GetAutoSave(), 1);
    EXPECT_EQ(Settings::GetLanguage(), 1);
    const ConnectionSettings connection = Settings::GetConnectionSettings();
    EXPECT_EQ(connection.portName, QString());
    EXPECT_EQ(connection.baudIndex, 7);
    EXPECT_EQ(connection.dataBitsIndex, 3);
    EXPECT_EQ(connection.parityIndex, 2);
    EXPECT_EQ(connection.stopBits, 1);
    EXPECT_EQ(connection.timeout, 300);
    EXPECT_EQ(connection.slaveAddress, 1);

    ASSERT_TRUE(Settings::SaveSettings());
    // Sections follow a fixed key order, with two blank lines between sections.
    EXPECT_EQ(ReadSettingsFile().toStdString(), "[INTERFACE]\n"
                                                "AUTOWRITE=2\n"
                                                "AUTOSAVE=1\n"
                                                "LANGUAGE=1\n"
                                                "\n"
                                                "\n"
                                                "[COMMUNICATION]\n"
                                                "PORT=\n"
                                                "BAUDRATE=7\n"
                                                "DATABITS=3\n"
                                                "PARITY=2\n"
                                                "STOPBITS=1\n"
                                                "TIMEOUT=300\n"
                                                "ADDRESS=1\n");
}

// The defaults hold even before LoadSettings. Loading without a file and then resetting gives the
// same connection settings, so a reset and a load from nothing agree.
TEST_F(ConfigurationControllerTest, StateBeforeLoadingIsTheDefaults) {
    EXPECT_EQ(Settings::GetAutoWrite(), 2);
    EXPECT_EQ(Settings::GetAutoSave(), 1);
    EXPECT_EQ(Settings::GetLanguage(), 1);
    EXPECT_TRUE(Settings::GetMessagesEnabled());
    EXPECT_TRUE(Settings::GetLogEnabled());
    EXPECT_TRUE(Settings::GetDevicePassword().isEmpty());
    Settings::LoadSettings();
    ConnectionSettings loaded = Settings::GetConnectionSettings();
    Settings::ResetForTests();
    EXPECT_EQ(Settings::GetConnectionSettings(), loaded);
}

TEST_F(ConfigurationControllerTest, HandEditedFileIsTakenAsReadAndItsOtherContentKept) {
    ASSERT_TRUE(QFile::copy(TestPaths::Fixtures(QStringLiteral("settings/hand-edited.ini")),
                            SettingsPath()));
    // Makes the copy writable by its owner so SaveSettings can overwrite it.
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    Settings::LoadSettings();
    // Missing keys and values that are not numbers fall back to defaults, while any readable
    // number is taken, even a negative timeout.
    EXPECT_EQ(Settings::GetAutoWrite(), 0);
    EXPECT_EQ(Settings::GetAutoSave(), 1); // missing key
    EXPECT_EQ(Settings::GetLanguage(), 7); // no range check
    const ConnectionSettings connection = Settings::GetConnectionSettings();
    const QString longPort = QStringLiteral(
        "/dev/serial/by-id/usb-Fictional_Adapters_RS485_Converter_A1B2C3D4-if00-port0");
    EXPECT_EQ(connection.portName, longPort); // kept whole
    EXPECT_EQ(connection.baudIndex, 7);       // "abc"
    EXPECT_EQ(connection.dataBitsIndex, 3);   // missing
    EXPECT_EQ(connection.parityIndex, 4);
    EXPECT_EQ(connection.stopBits, 1); // "12x"
    EXPECT_EQ(connection.timeout, -20);
    EXPECT_EQ(connection.slaveAddress, 300);

    Settings::SetLanguage(3);
    ASSERT_TRUE(Settings::SaveSettings());
    const QByteArray written = ReadSettingsFile();
    // The save keeps the file's leading comment and updates existing keys in place. It appends
    // missing keys at the end of their section, which puts AUTOSAVE after LANGUAGE and DATABITS
    // last in COMMUNICATION.
    EXPECT_TRUE(written.startsWith("; Settings of the bench PC in the lab\n")) << written.data();
    EXPECT_TRUE(written.contains("\n[INTERFACE]\nAUTOWRITE=0\nLANGUAGE=3\nAUTOSAVE=1\n"))
        << written.data();

    const IniFile file(SettingsPath());
    // A section the controller does not use survives the save.
    EXPECT_EQ(file.ReadText(QStringLiteral("NOTES"), QStringLiteral("owner")),
              QStringLiteral("lab 2"));
    EXPECT_EQ(file.ReadText(QStringLiteral("COMMUNICATION"), QStringLiteral("PORT")), longPort);
    EXPECT_EQ(
        file.SectionKeys(QStringLiteral("COMMUNICATION")),
        QStringList({QStringLiteral("PORT"), QStringLiteral("BAUDRATE"), QStringLiteral("PARITY"),
                     QStringLiteral("STOPBITS"), QStringLiteral("TIMEOUT"),
                     QStringLiteral("ADDRESS"), QStringLiteral("DATABITS")}));
    // The unreadable "abc" is replaced by the value in use.
    EXPECT_EQ(file.ReadInteger(QStringLiteral("COMMUNICATION"), QStringLiteral("BAUDRATE"), -1), 7);
}

// Every saved value must come back after a reset and a load. The device password is kept only in
// memory, so it is empty after the restart.
TEST_F(ConfigurationControllerTest, SettingsSurviveARestart) {
    ConnectionSettings connection;
    connection.portName = QStringLiteral("/dev/ttyUSB0");
    connection.baudIndex = 3;
    connection.dataBitsIndex = 3;
    connection.parityIndex = 0;
    connection.stopBits = 0;
    connection.timeout = 150;
    connection.slaveAddress = 1;
    connection.echo = 1; // written only when it says something: 0 is the default
    Settings::SetConnectionSettings(connection);
    Settings::SetTraceInLog(true);
    Settings::SetAutoWrite(1);
    Settings::SetAutoSave(0);
    Settings::SetLanguage(2);
    Settings::SetDevicePassword(QStringLiteral("1234"));
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_FALSE(ReadSettingsFile().contains("1234")); // the password is never saved

    Settings::ResetForTests();
    Settings::LoadSettings();
    EXPECT_EQ(Settings::GetConnectionSettings(), connection);
    EXPECT_EQ(Settings::GetAutoWrite(), 1);
    EXPECT_EQ(Settings::GetAutoSave(), 0);
    EXPECT_EQ(Settings::GetLanguage(), 2);
    EXPECT_TRUE(Settings::GetDevicePassword().isEmpty());
    EXPECT_TRUE(Settings::GetTraceInLog());
}

// The connection dialog offers the network ports last confirmed: the latest first, each once,
// five at most, across a restart; a file without any keeps its two sections only.
TEST_F(ConfigurationControllerTest, TheLastNetworkPortsAreKeptLatestFirstEachOnceAcrossARestart) {
    // A port that is only whitespace is ignored, and an empty list writes no RECENT section.
    Settings::RememberNetworkPort(QStringLiteral("  "));
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_FALSE(ReadSettingsFile().contains("RECENT")) << "nothing to remember, nothing written";

    for (const char* port :
         {"tcp://10.0.0.1", "tcp://10.0.0.2", "rtu+tcp://gw:4001", "tcp://10.0.0.1",
          "tcp://10.0.0.3", "tcp://10.0.0.4", "tcp://10.0.0.5"})
        Settings::RememberNetworkPort(QString::fromLatin1(port));
    const QStringList expected{QStringLiteral("tcp://10.0.0.5"), QStringLiteral("tcp://10.0.0.4"),
                               QStringLiteral("tcp://10.0.0.3"), QStringLiteral("tcp://10.0.0.1"),
                               QStringLiteral("rtu+tcp://gw:4001")};
    EXPECT_EQ(Settings::GetRecentNetworkPorts(), expected);
    ASSERT_TRUE(Settings::SaveSettings());

    Settings::ResetForTests();
    // The reset clears the list, so only the file can bring it back.
    EXPECT_TRUE(Settings::GetRecentNetworkPorts().isEmpty());
    Settings::LoadSettings();
    EXPECT_EQ(Settings::GetRecentNetworkPorts(), expected);

    // A hand-edited file with a gap and a repeat: read in order, each once; written back whole.
    IniFile file(SettingsPath());
    file.EraseSection(QStringLiteral("RECENT"));
    file.WriteText(QStringLiteral("RECENT"), QStringLiteral("NETWORK2"), QStringLiteral("tcp://a"));
    file.WriteText(QStringLiteral("RECENT"), QStringLiteral("NETWORK4"), QStringLiteral("tcp://b"));
    file.WriteText(QStringLiteral("RECENT"), QStringLiteral("NETWORK5"), QStringLiteral("tcp://a"));
    ASSERT_TRUE(file.Save());
    Settings::LoadSettings();
    EXPECT_EQ(Settings::GetRecentNetworkPorts(),
              QStringList({QStringLiteral("tcp://a"), QStringLiteral("tcp://b")}));
    ASSERT_TRUE(Settings::SaveSettings());
    // The save renumbers the entries from NETWORK1 without gaps.
    EXPECT_EQ(IniFile(SettingsPath()).SectionKeys(QStringLiteral("RECENT")),
              QStringList({QStringLiteral("NETWORK1"), QStringLiteral("NETWORK2")}));
}

TEST_F(ConfigurationControllerTest, SaveReportsAFolderThatCannotBeWritten) {
    // The folder does not exist, so the file cannot be written and SaveSettings reports false.
    ApplicationFolder::SetOverride(folder.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(Settings::SaveSettings());
}

} // namespace
