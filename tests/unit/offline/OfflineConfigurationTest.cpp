/*
 * These tests open a copy of a saved PT-300 configuration file with no device attached and edit it
 * through the same steps a page uses. The fixture sets a connection line and device password, and
 * each test checks them after Close or a refused Open. Edit reads the screen, checks the password,
 * converts the typed texts and writes. The written values are checked through
 * OfflineConfiguration::Registers and through a file saved with SaveConfiguration and read back
 * with IniFile.
 */
#include "TestPaths.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/ScreenReading.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"
#include "foundation/ProcessState.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/WriteConfirmation.h"
#include "offline/OfflineConfiguration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Files = Cconfigurationfilecontroller;
using Cregisterslogiccontroller::RawValues;

// A saved PT-300 configuration opened without a device, changed through the configuration
// write path and saved again.
class OfflineConfigurationTest : public ::testing::Test {
protected:
    // The line and password set here are the state that Close must restore and that a refused Open
    // must leave untouched.
    void SetUp() override {
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Ctranslationcontroller::LoadLanguageFiles();
        Cdescriptionscontroller::BuildCatalogue();
        line.portName = "ttyNEVER";
        line.slaveAddress = 7;
        Cconfigurationcontroller::SetConnectionSettings(line);
        Cconfigurationcontroller::SetDevicePassword("999");
        input = folder.filePath("in.cfg");
        // The test works on a copy in the temporary folder, so edits and saves never touch the
        // sample file, and the first test can compare the copy before and after.
        ASSERT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), input));
    }
    // Uninstalls any confirmation hook a test installed and resets process state, so the next test
    // starts with no open file.
    void TearDown() override {
        WriteConfirmation::Uninstall();
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }

    // The page's steps: the registers shown (their conditions read), then written.
    ConfigurationWrite::Result Edit(const QStringList& identifiers, const QStringList& texts) {
        // Identifiers and texts pair up by index. The checks inside use EXPECT, so a failed read
        // or password check is reported while the write still runs and returns its outcome.
        RegisterIdentifications list;
        RawValues values;
        for (const QString& identifier : identifiers)
            list.emplace_back(identifier);
        EXPECT_EQ(ScreenReading::ReadScreen(list).code,
                  Ccommunicationcontroller::ResultCode::Success);
        // This must match even when the file holds a password other than the fixture's "999".
        EXPECT_EQ(ConfigurationWrite::DevicePasswordMatches(), DevicePassword::Check::Matches);
        for (int i = 0; i < identifiers.size(); ++i)
            values.push_back(ConfigurationWrite::EditedValue(identifiers[i], texts[i]));
        return ConfigurationWrite::WriteChanges(list, values);
    }

    static QString FileText(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir folder;
    QString input;
    ConnectionSettings line;
};

// Only the two edited registers change in memory. The saved file holds their raw values next to
// the untouched ones, and the opened file stays as it was.
TEST_F(OfflineConfigurationTest, AWriteLandsInTheOfflineRegistersAndASaveWritesThem) {
    const QString before = FileText(input);
    ASSERT_EQ(OfflineConfiguration::Open(input).outcome, OfflineConfiguration::Outcome::Opened);
    EXPECT_EQ(
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(),
        768);
    const auto unchanged = OfflineConfiguration::Registers();

    const ConfigurationWrite::Result result = Edit({"DAMPING", "ALARM_LEVEL"}, {"4.5", "Low"});
    ASSERT_EQ(result.outcome, ConfigurationWrite::Outcome::Written);
    auto changed = OfflineConfiguration::Registers();
    // This counts the addresses whose value changed between the snapshot and now. Exactly DAMPING
    // and ALARM_LEVEL should differ.
    size_t differing = 0;
    for (const auto& [address, value] : changed)
        differing += unchanged.at(address) != value;
    EXPECT_EQ(differing, 2u);

    const QString output = folder.filePath("out.cfg");
    const Files::SaveResult saved = Files::SaveConfiguration(output, Files::AllRegisters());
    ASSERT_EQ(saved.outcome, Files::SaveOutcome::Saved);
    const IniFile file(output);
    // With one decimal place, "4.5" is stored as 45, and "Low" as 0. The default -2 marks a key
    // the file lacks.
    EXPECT_EQ(file.ReadInteger("REGISTERS", "DAMPING", -2), 45);
    EXPECT_EQ(file.ReadInteger("REGISTERS", "ALARM_LEVEL", -2), 0);
    EXPECT_EQ(file.ReadInteger("REGISTERS", "RANGE_HIGH", -2), 4000);
    EXPECT_EQ(file.ReadInteger("DEVICE", "ID", -2), 768);
    EXPECT_EQ(FileText(input), before) << "the file opened is not changed by a save elsewhere";

    // The line the program had before comes back, with its password.
    OfflineConfiguration::Close();
    // Close brings back the fixture's line and password, and leaves the current device with
    // identifier 0.
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), line);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "999");
    EXPECT_EQ(
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(), 0);
    EXPECT_FALSE(OfflineConfiguration::IsOpen());
}

TEST_F(OfflineConfigurationTest, RefusedValuesAndConfirmationsChangeNothing) {
    ASSERT_EQ(OfflineConfiguration::Open(input).outcome, OfflineConfiguration::Outcome::Opened);
    const auto unchanged = OfflineConfiguration::Registers();

    // At one decimal place, "99" becomes the raw value 990, which is out of range. The message
    // quotes both the raw value and the text that was typed.
    ConfigurationWrite::Result result = Edit({"DAMPING"}, {"99"});
    EXPECT_EQ(result.outcome, ConfigurationWrite::Outcome::Invalid);
    EXPECT_EQ(ConfigurationWrite::InvalidMessage(result.validation,
                                                 {RegisterIdentification("DAMPING")}, {"99"}),
              "The value 990 is outside the permitted range of parameter DAMPING. typed: 99 for "
              "DAMP");
    EXPECT_EQ(Edit({"DAMPING"}, {"abc"}).outcome, ConfigurationWrite::Outcome::Invalid);

    // This hook declines every question. Only SLAVE_ADDRESS asks (one message), and declining it
    // refuses the whole write, so DAMPING keeps its old value too.
    QStringList asked;
    WriteConfirmation::Install([&asked](const QString& message) {
        asked << message;
        return false;
    });
    result = Edit({"DAMPING", "SLAVE_ADDRESS"}, {"1", "9"});
    EXPECT_EQ(result.outcome, ConfigurationWrite::Outcome::Refused);
    EXPECT_EQ(result.refused, "SLAVE_ADDRESS");
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(OfflineConfiguration::Registers(), unchanged);

    // Confirmed, the address register is a value of the file: the offline device still
    // answers, so the next read works.
    WriteConfirmation::Install([](const QString&) { return true; });
    // Once the address is changed to 9, the following Edit still reads the screen and writes.
    EXPECT_EQ(Edit({"SLAVE_ADDRESS"}, {"9"}).outcome, ConfigurationWrite::Outcome::Written);
    EXPECT_EQ(Edit({"DAMPING"}, {"3"}).outcome, ConfigurationWrite::Outcome::Written);
}

// There is no device to protect: a file whose password is not the description's default is
// written without asking for it, and keeps it.
TEST_F(OfflineConfigurationTest, ThePasswordIsNotAskedAndTheFileKeepsIt) {
    {
        // The scope saves and closes the file before Open reads it.
        IniFile file(input);
        file.WriteInteger("REGISTERS", "PASSWORD", 4321);
        ASSERT_TRUE(file.Save());
    }
    ASSERT_EQ(OfflineConfiguration::Open(input).outcome, OfflineConfiguration::Outcome::Opened);
    EXPECT_EQ(Edit({"DAMPING"}, {"3"}).outcome, ConfigurationWrite::Outcome::Written);
    const QString output = folder.filePath("out.cfg");
    ASSERT_EQ(Files::SaveConfiguration(output, Files::AllRegisters()).outcome,
              Files::SaveOutcome::Saved);
    EXPECT_EQ(IniFile(output).ReadInteger("REGISTERS", "PASSWORD", -2), 4321);
    // "3" at one decimal place is stored as 30, and the file's own password 4321 survives the
    // save.
    EXPECT_EQ(IniFile(output).ReadInteger("REGISTERS", "DAMPING", -2), 30);
}

TEST_F(OfflineConfigurationTest, FilesThatNameNoKnownModelOrHoldBadValuesAreRefused) {
    struct Case {
        const char* name;
        // An empty text writes no file, so Open sees a missing path.
        const char* text; // the file; empty for a missing file
    };
    const Case cases[] = {
        {"missing", ""},
        {"no identification", "[REGISTERS]\nDAMPING=20\n"},
        {"unknown model", "[DEVICE]\nID=4242\nFIRMWARE=1\nHARDWARE=1\nVERSION=1\n[REGISTERS]\n"},
        {"other firmware", "[DEVICE]\nID=768\nFIRMWARE=999\nHARDWARE=2\nVERSION=1\n"},
        {"value not an integer",
         "[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n[REGISTERS]\nDAMPING=abc\n"},
        {"value too wide",
         "[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n[REGISTERS]\nDAMPING=70000\n"},
    };
    for (const Case& test : cases) {
        const QString path = folder.filePath(QString::fromUtf8(test.name) + ".cfg");
        if (*test.text) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.text);
        }
        const OfflineConfiguration::OpenResult result = OfflineConfiguration::Open(path);
        EXPECT_EQ(result.outcome, OfflineConfiguration::Outcome::Refused) << test.name;
        EXPECT_FALSE(result.reason.isEmpty()) << test.name;
        // A refused Open leaves no file open and the fixture's connection line untouched.
        EXPECT_FALSE(OfflineConfiguration::IsOpen()) << test.name;
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), line) << test.name;
    }
}

} // namespace
