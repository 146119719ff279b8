/*
 * Tests saving a device's registers to an INI configuration file and reading such a file back and
 * checking it. The save fixture makes a description file current and seeds the simulated slave.
 * Each save reads the listed registers afresh from the line, writes a [DEVICE] and a [REGISTERS]
 * section, logs every value with the password masked, and empties the register cache. The other
 * tests need no line. They check FileValue's 32-bit truncation, ReadConfiguration's key order and
 * -1 for non-integers, CheckIdentification's fit rules and ValueProblem's per-register range
 * checks.
 */
#include "ControllerFixture.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/TextId.h"

#include "FileSizeLimit.h"
#include "ResultPrinting.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Ccommunicationcontroller::ResultCode;

namespace {

namespace Files = Cconfigurationfilecontroller;
using Cregisterslogiccontroller::GetCachedValue;
using Cregisterslogiccontroller::NoValue;

using TestFiles::Read;

// The lines of a file that hold something; the INI library sets sections apart with blank
// lines of its own.
QStringList FilledLines(const QString& path) {
    // Empty lines are dropped, so the comparisons ignore the blank separator lines the INI library
    // adds.
    QStringList lines;
    for (const QString& line : QString::fromUtf8(Read(path)).split('\n'))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

// The BX-20 of the fixtures on the scripted line: a slave at the settings' address 5.
class SaveConfigurationTest : public ControllerTest {
protected:
    // These are the words a save reads back. 0x0B20 is 2848, the file's ID, and registers 22 and
    // 23 hold 0xFFFF and 0x8000, saved as the signed -1 and -32768.
    void SetUp() override {
        ControllerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        Cconfigurationcontroller::SetCurrentDevice(
            Cdevicedescriptioncontroller::ReadDescriptionFile(
                TestPaths::Fixtures("batch/BX-20.dsx")));
        for (auto [address, value] :
             std::initializer_list<std::pair<uint16_t, uint16_t>>{{0, 0x0B20},
                                                                  {1, 7},
                                                                  {2, 3},
                                                                  {10, 5},
                                                                  {20, 1},
                                                                  {21, 250},
                                                                  {22, 0xFFFF},
                                                                  {23, 0x8000},
                                                                  {30, 5678},
                                                                  {31, 1234},
                                                                  {344, 0}})
            device.SetRegister(address, value);
    }

    QString Path(const QString& name = "saved.cfg") const { return folder.filePath(name); }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(SaveConfigurationTest, TheFileHoldsTheIdentificationAndEveryRegisterReadAfresh) {
    // A value typed on a page but never written, and a virtual register never shown: the file
    // gets what the device holds, and the virtual register composed from its parts.
    Cregisterslogiccontroller::SetCachedValue("GAIN", 999);
    Cregisterslogiccontroller::SetCachedValue("TAG", 11112222);
    const Files::SaveResult outcome = Files::SaveConfiguration(Path(), Files::AllRegisters());
    ASSERT_EQ(outcome.outcome, Files::SaveOutcome::Saved);
    EXPECT_EQ(outcome.fullPath, QDir(folder.path()).absoluteFilePath("saved.cfg"));
    EXPECT_EQ(FilledLines(Path()),
              QStringList({"[DEVICE]", "ID=2848", "FIRMWARE=7", "HARDWARE=3", "VERSION=2",
                           "[REGISTERS]", "DEVICE_ID=2848", "FIRMWARE_VERSION=7",
                           "HARDWARE_VERSION=3", "SLAVE_ADDRESS=5", "MODE=1", "GAIN=250", "NOTE=-1",
                           "STATE=-32768", "TAG_LO=5678", "TAG_HI=1234", "UNLOCK_CODE=0",
                           "PASSWORD=1234", "TAG=12345678"}));
    // The store is emptied once the file is written.
    EXPECT_EQ(GetCachedValue("GAIN"), NoValue);

    EXPECT_EQ(log.lines.mid(0, 3),
              QStringList({"SEPARATOR", S(TextId::SavingConfiguration), S(TextId::LogReadingAll)}));
    // The device reads come between the heading lines and the file steps, so only the lines from
    // the identification step on are compared.
    const int fileSteps = log.lines.indexOf(S(TextId::SavingIdentification));
    ASSERT_GT(fileSteps, 3);
    EXPECT_EQ(log.lines.mid(fileSteps),
              QStringList({S(TextId::SavingIdentification), S(TextId::SavingValues),
                           "DEVICE_ID = 2848", "FIRMWARE_VERSION = 7", "HARDWARE_VERSION = 3",
                           "SLAVE_ADDRESS = 5", "MODE = 1", "GAIN = 250", "NOTE = -1",
                           "STATE = -32768", "TAG_LO = 5678", "TAG_HI = 1234",
                           // The file keeps the password for a batch; the log never shows it.
                           "UNLOCK_CODE = 0", "PASSWORD = ****", "TAG = 12345678",
                           S(TextId::ConfigurationSavedTo) + outcome.fullPath}));
}

TEST_F(SaveConfigurationTest, SavingOverAFileReplacesBothSectionsAndKeepsTheRest) {
    // In this existing file, DEVICE and REGISTERS are rewritten whole, which drops GONE and EXTRA.
    // They now follow the kept NOTES section, DEVICE first.
    TestFiles::Write(Path(), "[NOTES]\nwho=line 3\n"
                             "[REGISTERS]\nGONE=5\nMODE=2\n"
                             "[DEVICE]\nID=1\nEXTRA=4\n");
    ASSERT_EQ(Files::SaveConfiguration(Path(), {RegisterIdentification("MODE")}).outcome,
              Files::SaveOutcome::Saved);
    EXPECT_EQ(FilledLines(Path()),
              QStringList({"[NOTES]", "who=line 3", "[DEVICE]", "ID=2848", "FIRMWARE=7",
                           "HARDWARE=3", "VERSION=2", "[REGISTERS]", "MODE=1"}));
}

TEST_F(SaveConfigurationTest, AFailedReadWritesNothing) {
    TestFiles::Write(Path(), "[DEVICE]\nID=1\n");
    SimulatorFaults faults;
    // The second request fails, so the read stops with RegisterNotRead. The file keeps its exact
    // old bytes.
    faults.stopAfterRequests = 2;
    device.SetFaults(faults);
    const Files::SaveResult outcome = Files::SaveConfiguration(Path(), Files::AllRegisters());
    EXPECT_EQ(outcome.outcome, Files::SaveOutcome::NotRead);
    EXPECT_EQ(outcome.readCode, ResultCode::RegisterNotRead);
    EXPECT_EQ(Read(Path()), QByteArray("[DEVICE]\nID=1\n"));
    EXPECT_FALSE(log.lines.contains(S(TextId::SavingIdentification)));
}

TEST_F(SaveConfigurationTest, AFileThatCannotBeWrittenIsNotReportedAsSaved) {
    // The second path is the folder itself, which is a directory and not a file.
    for (const QString& path : {Path("missing-folder/saved.cfg"), folder.path()}) {
        log.lines.clear();
        const Files::SaveResult outcome =
            Files::SaveConfiguration(path, {RegisterIdentification("MODE")});
        EXPECT_EQ(outcome.outcome, Files::SaveOutcome::NotWritten) << path.toStdString();
        // A folder is refused before the device is read; a missing folder only when written.
        EXPECT_EQ(log.lines.contains(S(TextId::SavingValues)), path != folder.path());
        EXPECT_FALSE(log.lines.contains(S(TextId::ConfigurationSavedTo) + outcome.fullPath));
    }
    EXPECT_FALSE(QFile::exists(Path("missing-folder/saved.cfg")));
}

TEST_F(SaveConfigurationTest, AFullDiskOrADeviceFileKeepsTheOldFileWhole) {
    const QByteArray old = "[NOTES]\nwho=me\n[DEVICE]\nID=1\n";
    TestFiles::Write(Path(), old);
    {
        // The size limit of 64 bytes applies only while limit is in scope. The save fails with the
        // system's file-too-large text.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        const Files::SaveResult outcome = Files::SaveConfiguration(Path(), Files::AllRegisters());
        EXPECT_EQ(outcome.outcome, Files::SaveOutcome::NotWritten);
        EXPECT_TRUE(outcome.reason.contains("File too large")) << outcome.reason.toStdString();
    }
    // The old file is intact, and no other file, hidden ones included, is left in the folder.
    EXPECT_EQ(Read(Path()), old);
    EXPECT_FALSE(log.lines.contains(S(TextId::ConfigurationSavedTo) + Path()));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList("saved.cfg"));

    // A device is refused before the device on the line is read, and nothing is read from it.
    line->written.clear();
    const Files::SaveResult device = Files::SaveConfiguration("/dev/full", Files::AllRegisters());
    EXPECT_EQ(device.outcome, Files::SaveOutcome::NotWritten);
    EXPECT_EQ(device.reason, "is not a regular file");
    EXPECT_TRUE(line->written.empty());
}

TEST(ConfigurationFileValueTest, TheFileKeepsTheLowThirtyTwoBitsAsASignedNumber) {
    // FileValue keeps the low 32 bits as a signed number. 2^32 + 5 gives 5, 2^31 wraps to the
    // minimum qint32, and -2^40 - 2 keeps -2. NoValue is saved as -1.
    const std::pair<qint64, qint32> cases[] = {
        {0, 0},
        {70000, 70000},
        {(qint64(1) << 32) + 5, 5},
        {-1, -1},
        {NoValue, -1},
        {qint64(1) << 31, std::numeric_limits<qint32>::min()},
        {-(qint64(1) << 40) - 2, -2},
    };
    for (auto [raw, saved] : cases)
        EXPECT_EQ(Files::FileValue(raw), saved) << raw;
}

TEST(ReadConfigurationTest, KeysInFileOrderWithMinusOneForWhatIsNoInteger) {
    QTemporaryDir folder;
    const QString path = folder.filePath("read.cfg");
    // FIRMWARE is missing and HARDWARE is no number, so both read as -1. MID's spaces are trimmed
    // to give 42, and BIG, beyond 32 bits, also gives -1.
    TestFiles::Write(path, "; saved by hand\n"
                           "[DEVICE]\nID=2848\nHARDWARE=x3\nVERSION=2\n"
                           "[REGISTERS]\nZETA=-1\nALPHA=abc\nMID= 42 \nBIG=4294967296\n");
    const Files::SavedConfiguration saved = Files::ReadConfiguration(path);
    EXPECT_EQ(saved.identification.identifier, 2848);
    EXPECT_EQ(saved.identification.firmware, -1);
    EXPECT_EQ(saved.identification.hardware, -1);
    EXPECT_EQ(saved.identification.version, 2);
    RegisterIdentifications expected;
    for (const char* name : {"ZETA", "ALPHA", "MID", "BIG"})
        expected.emplace_back(name);
    EXPECT_EQ(saved.registers, expected);
    EXPECT_EQ(saved.values, Cregisterslogiccontroller::RawValues({-1, -1, 42, -1}));

    // A missing file gives identifier -1 and no registers.
    const Files::SavedConfiguration missing = Files::ReadConfiguration(folder.filePath("none.cfg"));
    EXPECT_EQ(missing.identification.identifier, -1);
    EXPECT_TRUE(missing.registers.empty());
}

TEST(ReadConfigurationTest, IdentifierFirmwareAndHardwareMustFitTheVersionMayDiffer) {
    const DeviceIdentification device(2848, 2, 3, 7); // identifier, version, hardware, firmware
    using Saved = Files::SavedIdentification;
    // Saved's fields are identifier, firmware, hardware and version, in that order. A differing or
    // unreadable version only gives OtherVersion. Any other difference, or the default-built
    // Saved, gives OtherDevice.
    const std::pair<Saved, Files::Fit> cases[] = {
        {Saved{2848, 7, 3, 2}, Files::Fit::Fits},
        {Saved{2848, 7, 3, 1}, Files::Fit::OtherVersion},
        {Saved{2848, 7, 3, -1}, Files::Fit::OtherVersion},
        {Saved{2848, 8, 3, 2}, Files::Fit::OtherDevice},
        {Saved{2848, 7, 4, 2}, Files::Fit::OtherDevice},
        {Saved{2849, 7, 3, 2}, Files::Fit::OtherDevice},
        {Saved{}, Files::Fit::OtherDevice},
    };
    for (const auto& [saved, fit] : cases)
        EXPECT_EQ(Files::CheckIdentification(saved, device), fit)
            << saved.identifier << " " << saved.firmware << " " << saved.hardware << " "
            << saved.version;
}

// A hand-edited value that is no integer, or one the register cannot hold, once became -1 and
// was written as 65535. Such a file is refused, naming the line, the key and the text.
TEST(ReadConfigurationTest, AValueThatDoesNotFitItsRegisterIsRefusedWithItsLine) {
    QTemporaryDir folder;
    const QString path = folder.filePath("values.cfg");
    const Device device =
        Cdevicedescriptioncontroller::ReadDescriptionFile(TestPaths::Fixtures("batch/BX-20.dsx"));
    // MODE is a physical register, TAG a virtual register of two parts, OTHER none of the device.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"MODE", "abc", false},
        {"MODE", "0x1234", false},
        {"MODE", "4661 ; note", false},
        {"MODE", "99999999999", false},
        {"MODE", "", false},
        {"MODE", "65536", false},
        {"MODE", "-32769", false},
        {"MODE", "1.5", false},
        {"MODE", " 65535 ", true},
        {"MODE", "-32768", true},
        {"MODE", "-1", true},
        {"TAG", "99999999", true},
        {"TAG", "100000000", false},
        {"TAG", "-2", false},
        {"TAG", "-1", true},
        {"OTHER", "4294967295", true},
        {"OTHER", "4294967296", false},
        {"OTHER", "-2147483649", false},
    };
    // A physical register takes only a plain decimal from -32768 to 65535, with spaces allowed
    // around it; hex, fractions, trailing comments and empty text are refused. TAG takes -1 up to
    // 99999999. A key the device lacks takes anything that fits 32 bits, signed or unsigned.
    for (const auto& [key, text, fits] : cases) {
        // The key under test sits on the file's fifth line, and the problem text must name that
        // line.
        TestFiles::Write(path, QByteArray("[DEVICE]\nID=2848\n[REGISTERS]\nGAIN=5\n") + key + "=" +
                                   text + "\nNOTE=7\n");
        const Files::SavedConfiguration saved = Files::ReadConfiguration(path);
        const QString problem = Files::ValueProblem(saved, device);
        EXPECT_EQ(problem.isEmpty(), fits) << key << "=" << text;
        if (!fits) {
            EXPECT_TRUE(problem.startsWith(QFileInfo(path).absoluteFilePath() + ", line 5: "))
                << problem.toStdString();
            EXPECT_TRUE(problem.contains(QStringLiteral("\"%1\" of %2").arg(text, key)))
                << problem.toStdString();
        }
    }
    // Before the device is known only the form and the file's 32 bits are checked.
    TestFiles::Write(path, "[REGISTERS]\nMODE=70000\n");
    // With an empty Device, MODE=70000 passes because it fits 32 bits. Against the description it
    // exceeds the register's 16-bit range.
    EXPECT_TRUE(Files::ValueProblem(Files::ReadConfiguration(path), Device()).isEmpty());
    EXPECT_FALSE(Files::ValueProblem(Files::ReadConfiguration(path), device).isEmpty());
}

} // namespace
