#include "PagesAgainstSimulator.h"

#include "GridInput.h"

#include "ChildLookup.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "communication/Cbatchcontroller.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "description/PhysicalInformation.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "sim/DeviceModel.h"
#include "ui/Dgenericdialog.h"
#include "ui/Fbatch.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

using Ctranslationcontroller::GetString;
namespace Files = Cconfigurationfilecontroller;

// The address register of the sample description (ADDR).
constexpr uint16_t AddressRegister = 10;

// The program's window against simulated PT-300 transmitters on pseudo-terminals: the
// simulator of the page tests is the source device whose configuration is saved, three more are
// the devices of a batch. Plugging in the next device is a change of the settings' port.
class BatchPageTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        Cbatchcontroller::ResetForTests();
        LoadModel("PT-300", {{20, 2}, {40, 1}, {41, 35}, {62, 0x4321}});
        model = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin("descriptors/PT-300.dsx"));
        QString error;
        for (SimulatorThread& target : targets) {
            ASSERT_TRUE(target.IsRunning());
            ASSERT_TRUE(DeviceModel::Load(target.Device(), model, QString(), {}, &error));
        }
    }

    void TearDown() override {
        PagesAgainstSimulator::TearDown();
        Cbatchcontroller::ResetForTests();
    }

    void WriteFile(const QString& path, const QByteArray& content) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The window with the source device found by a search (on the port given, else on its
    // pseudo-terminal); leaving a page writes pending changes as autoWrite says and offers the
    // save dialog at once.
    void OpenWindow(int autoWrite = 1, const QString& port = QString()) {
        PagesAgainstSimulator::OpenWindow();
        if (!port.isEmpty()) {
            ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
            settings.portName = port;
            Cconfigurationcontroller::SetConnectionSettings(settings);
        }
        Cconfigurationcontroller::SetAutoWrite(autoWrite);
        Cconfigurationcontroller::SetAutoSave(0);
        ShowSearchPage();
        ASSERT_EQ(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName(),
                  "PT-300");
    }

    static void PlugIn(SimulatorThread& device) {
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.portName = device.PortPath();
        Cconfigurationcontroller::SetConnectionSettings(settings);
    }

    // The batch page with a file, opened from the page shown now.
    TFrameBatch* OpenBatchPage(const QString& path) {
        UserPrompts::SetNextFileName(path);
        if (window->FeaturesBar())
            Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch").click();
        else
            window->BatchCommand();
        Settle();
        return qobject_cast<TFrameBatch*>(window->CurrentPage());
    }

    // A file saved from the source device by leaving its configuration page.
    QString SaveFromConfigurationPage() {
        QString path = Folder("source.cfg");
        ShowConfigurationPage();
        UserPrompts::SetNextFileName(path);
        Child<QToolButton>(*window->FeaturesBar(), "ButtonSearch").click();
        Settle();
        return path;
    }

    // Answers the address prompt: checks the suggestion, plugs in the device and types text.
    static void AnswerAddress(const QString& suggested, SimulatorThread* device,
                              const QString& text, bool ok = true) {
        UserPrompts::SetNextDialogHandler([=](QDialog& dialog) {
            auto& prompt = dynamic_cast<TDialog&>(dialog);
            EXPECT_EQ(Child<QLineEdit>(prompt, "EditInput").text(), suggested);
            EXPECT_EQ(Child<QLabel>(prompt, "LabelText").text(), GetString(TextId::AskNewAddress));
            if (device)
                PlugIn(*device);
            Child<QLineEdit>(prompt, "EditInput").setText(text);
            (ok ? &Child<QPushButton>(prompt, "ButtonPositive")
                : &Child<QPushButton>(prompt, "ButtonNegative"))
                ->click();
        });
    }
    static void Answer(bool yes, StringsList::String message) {
        UserPrompts::SetNextDialogHandler([=](QDialog& dialog) {
            auto& question = dynamic_cast<TDialog&>(dialog);
            EXPECT_EQ(Child<QLabel>(question, "LabelText").text(), GetString(message));
            (yes ? &Child<QPushButton>(question, "ButtonPositive")
                 : &Child<QPushButton>(question, "ButtonNegative"))
                ->click();
        });
    }

    // The registers of the batch list that have an address, with the values of the file.
    std::vector<std::pair<uint16_t, uint16_t>> ExpectedWords(const QString& path) const {
        const Files::SavedConfiguration saved = Files::ReadConfiguration(path);
        std::vector<std::pair<uint16_t, uint16_t>> words;
        for (const RegisterIdentification& item : Cbatchcontroller::BatchList()) {
            const auto at = std::find(saved.registers.begin(), saved.registers.end(), item);
            const auto* physical = dynamic_cast<const PhysicalInformation*>(
                model.FindRegister(item.GetUniqueIdentifier())->GetInformation());
            if (physical && at != saved.registers.end())
                words.emplace_back(physical->GetAddress(),
                                   uint16_t(saved.values[size_t(at - saved.registers.begin())]));
        }
        return words;
    }

    int RowOf(TFrameBatch& page, const QString& identifier) const {
        return Child<TRegisterGrid>(page, "EditorScreen").FindRegister(identifier);
    }

    // The user's edit with real input: typed, or picked from the row's list, and Enter.
    static bool Edit(TFrameBatch& page, int row, const QString& text) {
        TRegisterGrid& grid = Child<TRegisterGrid>(page, "EditorScreen");
        return grid.Choices(row).isEmpty()
                   ? GridInput::Type(grid, row, text, GridInput::Finish::Enter)
                   : GridInput::Pick(grid, row, text, GridInput::Finish::Enter);
    }

    Device model;
    std::array<SimulatorThread, 3> targets;
};

TEST_F(BatchPageTest, ASavedConfigurationIsAppliedToThreeDevicesWithAddressesOneTwoThree) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    const QStringList shown = UserPrompts::TakeMessages();
    ASSERT_EQ(shown, QStringList({GetString(TextId::ConfigurationSavedTo) +
                                  QFileInfo(path).absoluteFilePath()}));
    const Files::SavedConfiguration saved = Files::ReadConfiguration(path);
    ASSERT_EQ(saved.registers.size(), model.GetRegisters().GetRegisters().size());

    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<uint16_t, uint16_t>> words = ExpectedWords(path);
    ASSERT_GE(words.size(), 8u);
    ASSERT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").rowCount(),
              int(Cbatchcontroller::BatchList().size()));

    AnswerAddress("1", &targets[0], "1");
    Answer(true, TextId::AskNextDevice);
    AnswerAddress("2", &targets[1], "2");
    Answer(true, TextId::AskNextDevice);
    AnswerAddress("3", &targets[2], "3");
    Answer(false, TextId::AskNextDevice);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());

    for (int k = 0; k < 3; ++k) {
        for (auto [address, value] : words) {
            if (address != 10) {
                EXPECT_EQ(targets[k].Device().Register(address), value)
                    << "device " << k + 1 << ", register " << address;
            }
        }
        EXPECT_EQ(targets[k].Device().Register(AddressRegister), k + 1) << "device " << k + 1;
    }
    // The source device was never written to.
    EXPECT_EQ(simulator.Device().Register(41), 35);
}

TEST_F(BatchPageTest, AFileOfAnotherModelIsRefusedAndAnotherVersionNeedsTheUsersOk) {
    OpenWindow();
    // Leaving the configuration page offers no save dialog here.
    Cconfigurationcontroller::SetAutoSave(2);
    window->ShowConfigurationPage();
    Settle();
    TFramePage* configuration = window->CurrentPage();
    const QString other = Folder("other.cfg");
    WriteFile(other, "[DEVICE]\nID=769\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n[REGISTERS]\n");
    EXPECT_EQ(OpenBatchPage(other), nullptr);
    EXPECT_EQ(window->CurrentPage(), configuration);
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList({GetString(TextId::FileOfAnotherDevice)}));

    const QString version = Folder("version.cfg");
    WriteFile(version, "[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=4\n[REGISTERS]\n"
                       "DAMPING=40\n");
    UserPrompts::SetNextAnswer(false);
    EXPECT_EQ(OpenBatchPage(version), nullptr);
    EXPECT_EQ(UserPrompts::TakeMessages(),
              QStringList({GetString(TextId::AskFileOfAnotherVersion)}));
    UserPrompts::SetNextAnswer(true);
    TFrameBatch* page = OpenBatchPage(version);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").rowCount(), 1);
    EXPECT_EQ(UserPrompts::TakeMessages(),
              QStringList({GetString(TextId::AskFileOfAnotherVersion)}));
}

// A hand-edited value that is no integer, or one its register cannot hold, once became -1 and
// was written as 65535. The file is refused, naming the line, and no device hears anything.
TEST_F(BatchPageTest, AFileWithAValueThatDoesNotFitItsRegisterIsRefused) {
    OpenWindow();
    Cconfigurationcontroller::SetAutoSave(2);
    window->ShowConfigurationPage();
    Settle();
    TFramePage* configuration = window->CurrentPage();
    PlugIn(targets[0]);
    const QString path = Folder("edited.cfg");
    for (const char* text : {"abc", "0x1234", "4661 ; note", "99999999999", "", "65536"}) {
        targets[0].Device().ClearFrames();
        WriteFile(path, QByteArray("[DEVICE]\nID=768\nFIRMWARE=261\nHARDWARE=2\nVERSION=1\n"
                                   "[REGISTERS]\nALARM_LEVEL=1\nDAMPING=") +
                            text + "\n");
        EXPECT_EQ(OpenBatchPage(path), nullptr) << text;
        EXPECT_EQ(window->CurrentPage(), configuration);
        const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().kind, UserPrompts::PromptKind::Error);
        EXPECT_TRUE(shown.last().text.contains(
            QStringLiteral(", line 8: the value \"%1\" of DAMPING").arg(text)))
            << shown.last().text.toStdString();
        EXPECT_EQ(targets[0].Device().FrameCount(), 0u) << text;
    }
}

TEST_F(BatchPageTest, AWrongValueStopsThatDeviceAsNotValidAndItStillGetsItsAddress) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const int row = RowOf(*page, "DAMPING");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(Edit(*page, row, QString()));
    targets[0].Device().SetRegister(41, 7);

    AnswerAddress("1", &targets[0], "9");
    // The question that follows says the device was not configured.
    Answer(false, TextId::AskNextDeviceAfterFailure);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    QString message = GetString(TextId::ValueNotValid);
    message.replace("[PARAM]", "DAMPING");
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList({message}));
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().contains(message));
    EXPECT_EQ(targets[0].Device().Register(41), 7) << "nothing of the configuration was sent";
    EXPECT_EQ(targets[0].Device().Register(AddressRegister), 9);
}

TEST_F(BatchPageTest, TheAddressPromptTakesOnlyWholeNumbersFromOneTo247) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    ASSERT_NE(OpenBatchPage(path), nullptr);
    PlugIn(targets[0]);
    // Above 247 a device could not be reached by the window or the command line again. Such
    // an entry is refused with a word and asked for again, the text kept for mending; cancelling
    // that prompt ends the loop with nothing sent.
    for (const QString entry : {"0", "248", "255", "256", "abc", "-1", "1.5", ""}) {
        targets[0].Device().ClearFrames();
        AnswerAddress("1", nullptr, entry);
        AnswerAddress(entry, nullptr, entry, false);
        Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
        Settle();
        EXPECT_EQ(targets[0].Device().FrameCount(), 0u) << entry.toStdString();
        EXPECT_EQ(UserPrompts::UnansweredCount(), 0) << entry.toStdString();
        EXPECT_EQ(UserPrompts::TakeMessages(),
                  QStringList{GetString(TextId::NoSlaveAddress).replace("[VALUE]", entry)});
    }
    EXPECT_TRUE(Child<QPlainTextEdit>(*window->CurrentPage(), "MemoLog")
                    .toPlainText()
                    .contains(GetString(TextId::NoSlaveAddress).replace("[VALUE]", "248")));
    // A mended entry is taken.
    AnswerAddress("1", &targets[1], "300");
    AnswerAddress("300", nullptr, "12");
    Answer(false, TextId::AskNextDevice);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(targets[1].Device().Register(AddressRegister), 12);
    UserPrompts::TakeMessages();
    PlugIn(targets[0]);
    // A unit that acknowledges its new address but keeps the old one fails its read-back at the
    // new address: the question says so and the prompt offers that address again (a retry;
    // another address skips it). Once mended, the retry passes and the next prompt suggests 8;
    // cancelling ends the loop.
    SetTimeout(100);
    SimulatorFaults faults = targets[0].Device().Faults();
    faults.stuckRegisters = {AddressRegister};
    targets[0].Device().SetFaults(faults);
    AnswerAddress("1", nullptr, "7");
    Answer(true, TextId::AskNextDeviceAfterFailure);
    UserPrompts::SetNextDialogHandler([this](QDialog& dialog) {
        auto& prompt = dynamic_cast<TDialog&>(dialog);
        EXPECT_EQ(Child<QLineEdit>(prompt, "EditInput").text(), "7");
        targets[0].Device().SetFaults({});
        Child<QPushButton>(prompt, "ButtonPositive").click();
    });
    Answer(true, TextId::AskNextDevice);
    AnswerAddress("8", nullptr, "8", false);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(targets[0].Device().Register(AddressRegister), 7);
    EXPECT_EQ(UserPrompts::TakeMessages(),
              QStringList({GetString(TextId::ReadBackDiffers) + " SLAVE_ADDRESS (7 / )"}));
}

TEST_F(BatchPageTest, AWrongDevicePasswordIsAskedForAndACancelWritesNothing) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    ASSERT_NE(OpenBatchPage(path), nullptr);
    targets[0].Device().SetRegister(345, 4321);
    auto passwordPrompt = [](const QString& typed, bool ok) {
        UserPrompts::SetNextDialogHandler([=](QDialog& dialog) {
            auto& prompt = dynamic_cast<TDialog&>(dialog);
            EXPECT_EQ(Child<QLabel>(prompt, "LabelText").text(),
                      GetString(TextId::PasswordMismatch));
            Child<QLineEdit>(prompt, "EditInput").setText(typed);
            (ok ? &Child<QPushButton>(prompt, "ButtonPositive")
                : &Child<QPushButton>(prompt, "ButtonNegative"))
                ->click();
        });
    };

    AnswerAddress("1", &targets[0], "4");
    passwordPrompt("1111", true);
    passwordPrompt("1111", false);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(targets[0].Device().Register(AddressRegister), 0) << "not even the address";

    AnswerAddress("1", &targets[0], "4");
    passwordPrompt("4321", true);
    Answer(false, TextId::AskNextDevice);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(targets[0].Device().Register(AddressRegister), 4);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), "1234")
        << "the file's password was written to the device";
}

TEST_F(BatchPageTest, LeavingWithAutoWriteZeroWritesTheBatchListButNotTheAddressAfterAnEdit) {
    OpenWindow(0);
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<uint16_t, uint16_t>> words = ExpectedWords(path);
    PlugIn(targets[0]);

    // Nothing edited: leaving writes nothing.
    window->ShowStartPage();
    Settle();
    EXPECT_EQ(targets[0].Device().FrameCount(), 0u);

    page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const int row = RowOf(*page, "DAMPING");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(Edit(*page, row, "4.5 s"));
    const uint16_t ownAddress = targets[0].Device().Register(AddressRegister);
    window->ShowStartPage();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    // The device keeps its own address: only the write command gives it one.
    for (auto [address, value] : words)
        EXPECT_EQ(targets[0].Device().Register(address), address == AddressRegister ? ownAddress
                                                         : address == 41            ? 45
                                                                                    : value)
            << address;
}

// The damping may be written only while the output is analogue; the operator switches the
// batch to digital output. The first device stores that mode, but every device still gets the
// damping of the file.
TEST_F(BatchPageTest, EveryDeviceGetsTheSameConfigurationAlsoWhenAWriteConditionChanged) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const int mode = RowOf(*page, "OUTPUT_MODE");
    ASSERT_GE(mode, 0);
    ASSERT_GE(RowOf(*page, "DAMPING"), 0);
    ASSERT_TRUE(Edit(*page, mode, "Digital only"));
    AnswerAddress("1", &targets[0], "1");
    Answer(true, TextId::AskNextDevice);
    AnswerAddress("2", &targets[1], "2");
    Answer(false, TextId::AskNextDevice);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    for (SimulatorThread& target : {std::ref(targets[0]), std::ref(targets[1])}) {
        EXPECT_EQ(target.Device().Register(40), 2);
        EXPECT_EQ(target.Device().Register(41), 35);
    }
}

TEST_F(BatchPageTest, ChangingTheLanguageKeepsTheRowsAndEmptiesTheLog) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const int row = RowOf(*page, "DAMPING");
    ASSERT_TRUE(Edit(*page, row, "9.9 s"));
    Clogcontroller::Log("line");
    Cconfigurationcontroller::SetLanguage(0);
    window->TranslateCurrentPage();
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupScreenRegisters").title(),
              Ctranslationcontroller::GetStringIn(TextId::ScreenParameters, 0));
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").Value(row), "9.9 s");
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().isEmpty());
}

TEST_F(BatchPageTest, WithAutoSaveOneLeavingTheConfigurationPageAsksBeforeTheSaveDialog) {
    OpenWindow();
    Cconfigurationcontroller::SetAutoSave(1);
    const QString path = Folder("asked.cfg");
    ShowConfigurationPage();
    Answer(false, TextId::AskSaveConfiguration);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonSearch").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0) << "no save dialog after No";

    ShowConfigurationPage();
    Answer(true, TextId::AskSaveConfiguration);
    UserPrompts::SetNextFileName(path);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonSearch").click();
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(Files::ReadConfiguration(path).identification.identifier, 768);
}

TEST_F(BatchPageTest, ASaveThatFailsIsReportedAndLeavesNoFile) {
    OpenWindow();
    ShowConfigurationPage();
    UserPrompts::TakeMessages();
    SetTimeout(20);
    SimulatorFaults silent;
    silent.silent = true;
    simulator.Device().SetFaults(silent);
    const QString unread = Folder("unread.cfg");
    UserPrompts::SetNextFileName(unread);
    window->ShowStartPage();
    Settle();
    // The message says what happened on the line.
    EXPECT_EQ(UserPrompts::TakeMessages(),
              QStringList(
                  {GetString(TextId::RegisterNotRead) + " No answer from slave 1 at 115200 bit/s.",
                   GetString(TextId::ConfigurationNotRead)}));
    EXPECT_FALSE(QFile::exists(unread));

    simulator.Device().SetFaults(SimulatorFaults());
    SetTimeout(5000);
    window->ShowConfigurationPage();
    Settle();
    UserPrompts::TakeMessages();
    const QString unwritable = Folder("no-such-folder/saved.cfg");
    UserPrompts::SetNextFileName(unwritable);
    window->ShowStartPage();
    Settle();
    const QStringList messages = UserPrompts::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The path, then why on a line of its own.
    EXPECT_TRUE(messages[0].startsWith(GetString(TextId::ConfigurationNotWritten) +
                                       QFileInfo(unwritable).absoluteFilePath() + '\n'))
        << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(unwritable));
}

// The feature bar's buttons take no focus: a value still being typed when Write is pressed
// counts as entered.
TEST_F(BatchPageTest, AValueStillBeingTypedIsWritten) {
    OpenWindow();
    const QString path = SaveFromConfigurationPage();
    UserPrompts::TakeMessages();
    TFrameBatch* page = OpenBatchPage(path);
    ASSERT_NE(page, nullptr);
    const int row = RowOf(*page, "DAMPING");
    ASSERT_GE(row, 0);
    Child<TRegisterGrid>(*page, "EditorScreen").setCurrentCell(row, TRegisterGrid::ValueColumn);
    Child<TRegisterGrid>(*page, "EditorScreen")
        .editItem(
            Child<TRegisterGrid>(*page, "EditorScreen").item(row, TRegisterGrid::ValueColumn));
    auto* editor = Child<TRegisterGrid>(*page, "EditorScreen").viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("6.5 s");
    AnswerAddress("1", &targets[0], "1");
    Answer(false, TextId::AskNextDevice);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
    Settle();
    EXPECT_EQ(targets[0].Device().Register(41), 65);
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").Value(row), "6.5 s");
}

} // namespace

namespace {

using GridInput::Finish;

// The batch page with the sample configuration of the PT-300 (output 4-20 mA, damping 2.0 s,
// address 1), opened from the search page.
class BatchInputTest : public BatchPageTest {
protected:
    TFrameBatch* OpenSampleBatch(int autoWrite) {
        OpenWindow(autoWrite);
        const QString path = Folder("sample.cfg");
        EXPECT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), path));
        TFrameBatch* page = OpenBatchPage(path);
        UserPrompts::TakeShown();
        return page;
    }

    // One pass of the write loop, with real clicks, giving the device the address.
    void Pass(SimulatorThread& device, const QString& address) {
        AnswerAddress("1", &device, address);
        UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
            GridInput::Click(&Child<QPushButton>(dynamic_cast<TDialog&>(dialog), "ButtonNegative"));
        });
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
        Settle();
    }
};

enum class BatchEdit { TypeDamping, PickVoltageOutput };
enum class BatchPath { WritePass, StartButton, CloseWindow };

struct BatchInputCase {
    const char* name;
    BatchEdit edit;
    Finish finish;
    BatchPath path;
    uint16_t modeAfter;
    uint16_t dampingAfter;
};

class BatchRealInputTest : public BatchInputTest,
                           public ::testing::WithParamInterface<BatchInputCase> {};

// A pass writes the whole list with the edit; leaving or closing with AUTOWRITE 0 writes it
// too, to the device at the settings' address. An edit dropped with Escape is no change:
// leaving then writes nothing at all.
TEST_P(BatchRealInputTest, TheEditReachesTheDeviceUnlessEscaped) {
    const BatchInputCase& c = GetParam();
    TFrameBatch* page = OpenSampleBatch(0);
    ASSERT_NE(page, nullptr);
    TRegisterGrid& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    if (c.edit == BatchEdit::TypeDamping)
        ASSERT_TRUE(GridInput::Type(grid, RowOf(*page, "DAMPING"), "4.5", c.finish));
    else
        ASSERT_TRUE(GridInput::Pick(grid, RowOf(*page, "OUTPUT_MODE"), "0-10 V", c.finish));
    SimulatorThread& device = targets[0];
    device.Device().SetRegister(41, 99);
    switch (c.path) {
    case BatchPath::WritePass:
        Pass(device, "5");
        EXPECT_EQ(device.Device().Register(AddressRegister), 5);
        break;
    case BatchPath::StartButton:
        PlugIn(device);
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonStart"));
        break;
    case BatchPath::CloseWindow:
        PlugIn(device);
        window->close();
        break;
    }
    Settle();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    if (c.path != BatchPath::WritePass && c.finish == Finish::Escape) {
        EXPECT_EQ(device.Device().FrameCount(), 0u);
        return;
    }
    EXPECT_EQ(device.Device().Register(40), c.modeAfter);
    EXPECT_EQ(device.Device().Register(41), c.dampingAfter);
}

constexpr BatchInputCase BatchInputCases[] = {
    {"TypedPassWithoutEnter", BatchEdit::TypeDamping, Finish::LeaveOpen, BatchPath::WritePass, 0,
     45},
    {"TypedPassAfterEscape", BatchEdit::TypeDamping, Finish::Escape, BatchPath::WritePass, 0, 20},
    {"PickedPassWithoutEnter", BatchEdit::PickVoltageOutput, Finish::LeaveOpen,
     BatchPath::WritePass, 1, 20},
    {"TypedStartWithoutEnter", BatchEdit::TypeDamping, Finish::LeaveOpen, BatchPath::StartButton, 0,
     45},
    {"PickedStartAfterEnter", BatchEdit::PickVoltageOutput, Finish::Enter, BatchPath::StartButton,
     1, 20},
    {"TypedStartAfterEscape", BatchEdit::TypeDamping, Finish::Escape, BatchPath::StartButton, 0,
     99},
    {"PickedCloseWithoutEnter", BatchEdit::PickVoltageOutput, Finish::LeaveOpen,
     BatchPath::CloseWindow, 1, 20},
    {"TypedCloseAfterEscape", BatchEdit::TypeDamping, Finish::Escape, BatchPath::CloseWindow, 0,
     99},
};

INSTANTIATE_TEST_SUITE_P(Edits, BatchRealInputTest, ::testing::ValuesIn(BatchInputCases),
                         [](const ::testing::TestParamInfo<BatchInputCase>& info) {
                             return std::string(info.param.name);
                         });

// After a pass that gave the device a new address, another device is plugged in. Leaving the
// page, choosing Batch again (and cancelling the file dialog or taking the same file), or
// closing the window sends nothing to it and asks nothing, whatever AUTOWRITE says.
enum class Exit { StartButton, BatchCancelled, BatchSameFile, CloseWindow };

struct AfterPassCase {
    const char* name;
    int autoWrite;
    Exit exit;
};

class AfterPassTest : public BatchInputTest, public ::testing::WithParamInterface<AfterPassCase> {};

TEST_P(AfterPassTest, NothingReachesTheNextDevice) {
    const AfterPassCase& c = GetParam();
    TFrameBatch* page = OpenSampleBatch(c.autoWrite);
    ASSERT_NE(page, nullptr);
    // The address row shows the file's address; each device's comes from the prompt.
    EXPECT_FALSE(
        Child<TRegisterGrid>(*page, "EditorScreen").IsEditable(RowOf(*page, "SLAVE_ADDRESS")));
    Pass(targets[0], "7");
    ASSERT_EQ(targets[0].Device().Register(AddressRegister), 7);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    UserPrompts::TakeShown();
    PlugIn(targets[1]);
    switch (c.exit) {
    case Exit::StartButton:
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonStart"));
        break;
    case Exit::BatchCancelled:
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch"));
        break;
    case Exit::BatchSameFile:
        UserPrompts::SetNextFileName(Folder("sample.cfg"));
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch"));
        break;
    case Exit::CloseWindow:
        window->close();
        break;
    }
    Settle();
    EXPECT_EQ(targets[1].Device().FrameCount(), 0u);
    int questions = 0;
    for (const UserPrompts::ShownPrompt& shown : UserPrompts::TakeShown())
        questions += shown.kind == UserPrompts::PromptKind::Dialog ? 1 : 0;
    EXPECT_EQ(questions, 0);
    if (c.exit == Exit::BatchCancelled) {
        // The page stays; leaving it later still writes nothing.
        ASSERT_EQ(window->CurrentPage(), page);
        window->ShowStartPage();
        Settle();
        EXPECT_EQ(targets[1].Device().FrameCount(), 0u);
    }
}

constexpr AfterPassCase AfterPassCases[] = {
    {"StartAutoWrite0", 0, Exit::StartButton},
    {"StartAutoWrite2", 2, Exit::StartButton},
    {"BatchCancelledAutoWrite0", 0, Exit::BatchCancelled},
    {"BatchCancelledAutoWrite2", 2, Exit::BatchCancelled},
    {"BatchSameFileAutoWrite0", 0, Exit::BatchSameFile},
    {"CloseAutoWrite0", 0, Exit::CloseWindow},
    {"CloseAutoWrite2", 2, Exit::CloseWindow},
};

INSTANTIATE_TEST_SUITE_P(Exits, AfterPassTest, ::testing::ValuesIn(AfterPassCases),
                         [](const ::testing::TestParamInfo<AfterPassCase>& info) {
                             return std::string(info.param.name);
                         });

// After the batch page was left and the switch then refused (file dialog cancelled), the value
// store is empty; the next pass still configures the device with the batch's values.
TEST_F(BatchInputTest, APassAfterARefusedSwitchUsesTheBatchsValues) {
    TFrameBatch* page = OpenSampleBatch(1);
    ASSERT_NE(page, nullptr);
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch"));
    Settle();
    ASSERT_EQ(window->CurrentPage(), page);
    targets[0].Device().SetRegister(41, 99);
    Pass(targets[0], "3");
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    EXPECT_EQ(targets[0].Device().Register(41), 20);
    EXPECT_EQ(targets[0].Device().Register(AddressRegister), 3);
}

// Each pass is read back at the device's new address and recorded beside the batch file, one
// line per register; the record grows, it is never overwritten.
TEST_F(BatchInputTest, EachPassIsReadBackAndAppendedToTheRecord) {
    TFrameBatch* page = OpenSampleBatch(1);
    ASSERT_NE(page, nullptr);
    const QString record = Folder("sample.record.csv");
    ASSERT_TRUE(GridInput::Type(Child<TRegisterGrid>(*page, "EditorScreen"),
                                RowOf(*page, "DAMPING"), "4.5", Finish::LeaveOpen));
    Pass(targets[0], "5");
    Pass(targets[1], "6");
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    // The log shows each register written and read back.
    EXPECT_TRUE(
        Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().contains("DAMPING: 4.5 s = 4.5 s"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "time,port,file,file sha256,model,identifier,version,hardware,firmware,"
                        "address,serial,register,expected,expected text,read,read text,result");
    // The layout of brevlo-cli apply --report: where, which file (and which version of it),
    // which unit, then the register.
    const QStringList damping = lines.filter(",DAMPING,");
    ASSERT_EQ(damping.size(), 2);
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(TestFiles::Read(Folder("sample.cfg")), QCryptographicHash::Sha256)
            .toHex());
    for (int unit = 0; unit < 2; ++unit) {
        const QStringList fields = damping[unit].split(',');
        ASSERT_EQ(fields.size(), 17) << damping[unit].toStdString();
        EXPECT_TRUE(fields[0].endsWith('Z')) << "UTC";
        // Each unit on a line of its own here; the last is the port now set.
        EXPECT_FALSE(fields[1].isEmpty());
        if (unit == 1) {
            EXPECT_EQ(fields[1], Cconfigurationcontroller::GetConnectionSettings().portName);
        }
        EXPECT_EQ(fields.mid(2, 7), QStringList({QFileInfo(Folder("sample.cfg")).absoluteFilePath(),
                                                 sha256, "PT-300", "0x0300", "1", "2", "0x0105"}));
        EXPECT_EQ(fields[9], QString::number(5 + unit));
        // The register the description names as the serial was chosen by itself.
        EXPECT_TRUE(fields[10].startsWith("SN ")) << fields[10].toStdString();
        EXPECT_EQ(fields.mid(11), QStringList({"DAMPING", "45", "4.5 s", "45", "4.5 s", "match"}));
    }
    for (const QString& line : lines)
        EXPECT_FALSE(line.endsWith(",mismatch") || line.endsWith(",not read"))
            << line.toStdString();
    const int perDevice = (lines.size() - 1) / 2;
    // The password is written to each device, and shown nowhere: not in the record, not in the
    // log.
    const QStringList password = lines.filter(",PASSWORD,");
    ASSERT_EQ(password.size(), 2);
    EXPECT_TRUE(password[0].endsWith(",PASSWORD,,,,,not readable (password)"))
        << password[0].toStdString();
    const QStringList logged = Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().split('\n');
    EXPECT_EQ(logged.filter("PASSWORD: ****").size(), 2);
    for (const QString& line : logged.filter("PASSW"))
        EXPECT_FALSE(line.contains("1234")) << line.toStdString();

    // A device that refuses the values: its line says why; the lines before stay.
    ASSERT_TRUE(GridInput::Type(Child<TRegisterGrid>(*page, "EditorScreen"),
                                RowOf(*page, "DAMPING"), "", Finish::Enter));
    AnswerAddress("1", &targets[2], "7");
    Answer(false, TextId::AskNextDeviceAfterFailure);
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
    Settle();
    file.seek(0);
    const QStringList after = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(after.size(), 1 + 2 * perDevice + 1);
    EXPECT_TRUE(after.last().contains(",7,,,,,,")) << after.last().toStdString();
    EXPECT_EQ(after.mid(0, lines.size()), lines);
}

// A disk that fills up in the middle of a unit's rows: none of them stay (a row cut short once
// had the next unit's first row glued onto it), the message gives the system's reason, and the
// next unit's rows are whole once there is room again.
TEST_F(BatchInputTest, ARecordThatDoesNotFitKeepsNoPartOfTheUnitAndSaysWhy) {
    TFrameBatch* page = OpenSampleBatch(1);
    ASSERT_NE(page, nullptr);
    const QString record = Folder("sample.record.csv");
    Pass(targets[0], "5");
    ASSERT_TRUE(UserPrompts::TakeMessages().isEmpty());
    const QByteArray before = TestFiles::Read(record);
    ASSERT_FALSE(before.isEmpty());
    {
        // Room for part of the first row only.
        const FileSizeLimit full(rlim_t(before.size() + 40));
        ASSERT_TRUE(full.Active());
        Pass(targets[1], "6");
    }
    const QStringList messages = UserPrompts::TakeMessages();
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].startsWith(GetString(TextId::BatchRecordNotWritten) + ' ' + record))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(GetString(TextId::BatchRecordUnitLeftOut)))
        << messages[0].toStdString();
    EXPECT_EQ(TestFiles::Read(record).toStdString(), before.toStdString());
    EXPECT_EQ(targets[1].Device().Register(AddressRegister), 6) << "the unit itself was done";

    Pass(targets[2], "7");
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    const QByteArray after = TestFiles::Read(record);
    ASSERT_TRUE(after.startsWith(before));
    const QList<QByteArray> rows = after.mid(before.size()).split('\n');
    EXPECT_GT(rows.size(), 2);
    for (const QByteArray& row : rows)
        EXPECT_TRUE(row.isEmpty() || (row.count(',') == 16 && row.contains(",7,")))
            << row.toStdString();
}

// The serial column follows the register chosen on the page; with none chosen it stays empty.
// A record that cannot take the units' lines (here one of an older layout) stops the run
// before the first device is asked for: nothing is written, no address prompt is shown.
TEST_F(BatchInputTest, TheSerialIsTheChosenRegisterAndAnUnwritableRecordStopsTheRunFirst) {
    TFrameBatch* page = OpenSampleBatch(1);
    ASSERT_NE(page, nullptr);
    QComboBox& serial = Child<QComboBox>(*page, "ComboSerial");
    EXPECT_EQ(serial.accessibleName(), GetString(TextId::BatchSerialRegister));
    EXPECT_EQ(serial.currentData().toString(), "SERIAL_NUMBER");
    EXPECT_EQ(serial.itemText(0), GetString(TextId::BatchSerialNone));
    serial.setCurrentIndex(serial.findData("LABEL_NUMBER"));
    Pass(targets[0], "5");
    serial.setCurrentIndex(0);
    Pass(targets[1], "6");
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    const QString record = Folder("sample.record.csv");
    const QList<QByteArray> lines = TestFiles::Read(record).split('\n');
    QMap<QString, QSet<QString>> serials;
    for (const QByteArray& line : lines.mid(1, lines.size() - 2)) {
        const QStringList fields = QString::fromUtf8(line).split(',');
        ASSERT_EQ(fields.size(), 17) << line.toStdString();
        serials[fields[9]] << fields[10];
    }
    ASSERT_EQ(serials.size(), 2);
    ASSERT_EQ(serials["5"].size(), 1);
    EXPECT_TRUE(serials["5"].begin()->startsWith("PT300-")) << serials["5"].begin()->toStdString();
    EXPECT_EQ(serials["6"], QSet<QString>({""}));

    const QByteArray older = "time,model,identifier,version,hardware,firmware,address,register,"
                             "expected,expected text,read,read text,result\n";
    TestFiles::Write(record, older);
    targets[2].Device().SetRegister(41, 99);
    const int address = targets[2].Device().Register(AddressRegister);
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
    Settle();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 1) << "no address prompt";
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Message);
    EXPECT_TRUE(shown[0].text.startsWith(GetString(TextId::BatchRecordCannotBeWritten) + ' ' +
                                         record + " (it has other columns"))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(GetString(TextId::BatchNothingTouched)))
        << shown[0].text.toStdString();
    EXPECT_EQ(TestFiles::Read(record), older);
    EXPECT_EQ(targets[2].Device().Register(41), 99);
    EXPECT_EQ(targets[2].Device().Register(AddressRegister), address);
}

// With a reports folder, each unit gets its configuration report as a PDF, its screens read
// afresh at its new address and the read-back of the pass; a folder that cannot take them
// stops the run before the first device is asked for.
TEST_F(BatchInputTest, AReportsFolderGetsOneReportPerUnit) {
    TFrameBatch* page = OpenSampleBatch(1);
    ASSERT_NE(page, nullptr);
    QLineEdit& folderField = Child<QLineEdit>(*page, "EditReportsFolder");
    EXPECT_EQ(folderField.accessibleName(), GetString(TextId::BatchReportFolder));
    const QString reports = Folder("reports");
    folderField.setText(reports);
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
    Settle();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Message);
    EXPECT_TRUE(shown[0].text.contains(reports)) << shown[0].text.toStdString();

    ASSERT_TRUE(QDir().mkpath(reports));
    ASSERT_TRUE(GridInput::Type(Child<TRegisterGrid>(*page, "EditorScreen"),
                                RowOf(*page, "DAMPING"), "4.5", Finish::LeaveOpen));
    Pass(targets[0], "5");
    Pass(targets[1], "6");
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    const QStringList files = QDir(reports).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (int unit = 0; unit < 2; ++unit) {
        SCOPED_TRACE(files[unit].toStdString());
        // The serial register the description names is chosen on the page: it names the file.
        EXPECT_TRUE(files[unit].startsWith(QStringLiteral("PT-300_a%1_SN-").arg(5 + unit)));
        QProcess text;
        text.start("pdftotext",
                   {"-raw", "-enc", "UTF-8", QDir(reports).filePath(files[unit]), "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        EXPECT_TRUE(content.contains("DAMPING 45 (4.5 s) 45 (4.5 s) match"))
            << content.toStdString();
        EXPECT_TRUE(content.contains(QStringLiteral("slave %1").arg(5 + unit)));
        EXPECT_TRUE(content.contains("sample.cfg"));
    }
    // The batch's values stand again after each report: the grid still writes 4.5 s.
    EXPECT_TRUE(
        Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().contains("DAMPING: 4.5 s = 4.5 s"));
}

} // namespace

namespace {

// The batch over a network port: each device sits behind a Modbus TCP gateway or a serial
// device server of its own, and the source device is found and saved over the same kind of
// port. Plugging in the next device is a change of the settings' port to its server.
class BatchOverNetworkTest : public BatchPageTest,
                             public ::testing::WithParamInterface<SimulatorServer::TcpKind> {
protected:
    void SetUp() override {
        BatchPageTest::SetUp();
        QString error;
        for (SimulatorThread& unit : units) {
            ASSERT_TRUE(unit.IsRunning()) << unit.Error().toStdString();
            ASSERT_FALSE(unit.Url(GetParam()).isEmpty()) << "the unit is served on no network port";
            ASSERT_TRUE(DeviceModel::Load(unit.Device(), model, QString(), {}, &error))
                << error.toStdString();
        }
    }

    // The window on the source device, found over the network; its configuration saved and
    // opened on the batch page. The words the file gives the units.
    TFrameBatch* OpenBatchOverNetwork(std::vector<std::pair<uint16_t, uint16_t>>* words) {
        OpenWindow(1, simulator.Url(GetParam()));
        const QString path = SaveFromConfigurationPage();
        EXPECT_EQ(UserPrompts::TakeMessages(),
                  QStringList({GetString(TextId::ConfigurationSavedTo) +
                               QFileInfo(path).absoluteFilePath()}));
        TFrameBatch* page = OpenBatchPage(path);
        *words = ExpectedWords(path);
        return page;
    }

    // The address prompt answered as a person does: the device at the port plugged in, the
    // address typed over the selected suggestion, OK clicked.
    static void TypeAddress(const QString& suggested, const QString& port, const QString& address) {
        UserPrompts::SetNextDialogHandler([=](QDialog& dialog) {
            auto& input = Child<QLineEdit>(dialog, "EditInput");
            EXPECT_EQ(input.text(), suggested);
            ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
            settings.portName = port;
            Cconfigurationcontroller::SetConnectionSettings(settings);
            QTest::keyClicks(&input, address);
            EXPECT_EQ(input.text(), address);
            QTest::mouseClick(&Child<QPushButton>(dialog, "ButtonPositive"), Qt::LeftButton);
        });
    }
    static void ClickAnswer(bool yes, StringsList::String question) {
        UserPrompts::SetNextDialogHandler([=](QDialog& dialog) {
            EXPECT_EQ(Child<QLabel>(dialog, "LabelText").text(), GetString(question));
            QTest::mouseClick(
                &Child<QPushButton>(dialog, yes ? "ButtonPositive" : "ButtonNegative"),
                Qt::LeftButton);
        });
    }
    void ClickWrite() {
        QTest::mouseClick(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"),
                          Qt::LeftButton);
        Settle();
    }

    // The unit holds every word of the file, and the address given, at which it answers now.
    static void ExpectConfigured(SimulatorThread& unit,
                                 const std::vector<std::pair<uint16_t, uint16_t>>& words,
                                 int address) {
        for (auto [at, value] : words)
            if (at != AddressRegister) {
                EXPECT_EQ(unit.Device().Register(at), value) << "register " << at;
            }
        EXPECT_EQ(unit.Device().Register(AddressRegister), address);
        EXPECT_EQ(unit.Device().SlaveAddress(), address);
    }

    // The record's lines after its head, split into fields.
    QList<QStringList> RecordRows() const {
        QList<QStringList> rows;
        const QStringList lines = QString::fromUtf8(TestFiles::Read(Folder("source.record.csv")))
                                      .split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines.mid(1))
            rows << line.split(',');
        return rows;
    }

    // What the page shows or logs never speaks of a serial port, nor of line settings set up.
    static void ExpectNoSerialWording(const QString& log) {
        EXPECT_FALSE(log.contains("serial port", Qt::CaseInsensitive)) << log.toStdString();
        EXPECT_FALSE(log.contains(GetString(TextId::LogSettingUpPort))) << log.toStdString();
    }

    std::array<SimulatorThread, 2> units{SimulatorThread(1, 0, true), SimulatorThread(1, 0, true)};
};

TEST_P(BatchOverNetworkTest, EachDeviceGetsTheConfigurationAndItsAddress) {
    std::vector<std::pair<uint16_t, uint16_t>> words;
    TFrameBatch* page = OpenBatchOverNetwork(&words);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(words.size(), 8u);
    // Only the pass can make a unit hold the file's values.
    for (SimulatorThread& unit : units)
        ASSERT_TRUE(std::any_of(words.begin(), words.end(), [&](const auto& word) {
            return word.first != AddressRegister &&
                   unit.Device().Register(word.first) != word.second;
        }));

    TypeAddress("1", units[0].Url(GetParam()), "5");
    ClickAnswer(true, TextId::AskNextDevice);
    TypeAddress("6", units[1].Url(GetParam()), "12");
    ClickAnswer(false, TextId::AskNextDevice);
    ClickWrite();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());

    const int given[] = {5, 12};
    for (size_t k = 0; k < units.size(); ++k) {
        SCOPED_TRACE("unit " + std::to_string(k + 1));
        ExpectConfigured(units[k], words, given[k]);
    }
    // Each unit's lines name its own server and what was read back at its new address.
    const QList<QStringList> rows = RecordRows();
    ASSERT_GT(rows.size(), 2);
    for (const QStringList& fields : rows) {
        ASSERT_EQ(fields.size(), 17) << fields.join(',').toStdString();
        const size_t k = fields[9] == "5" ? 0 : 1;
        EXPECT_EQ(fields[9], QString::number(given[k]));
        EXPECT_EQ(fields[1], units[k].Url(GetParam()));
        EXPECT_TRUE(fields[16] == "match" || fields[16] == "not readable (password)")
            << fields.join(',').toStdString();
    }
    ExpectNoSerialWording(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText());
}

// A server that cannot be reached stops the run before anything is written, naming the server
// and why; the next Write asks for the unit again, which is configured behind the right server.
TEST_P(BatchOverNetworkTest, AServerThatCannotBeReachedIsNamedAndNothingIsClaimed) {
    std::vector<std::pair<uint16_t, uint16_t>> words;
    TFrameBatch* page = OpenBatchOverNetwork(&words);
    ASSERT_NE(page, nullptr);
    QString gone;
    {
        // Its port is free again once the server has stopped: nothing listens there.
        const SimulatorThread stopped(1, 0, true);
        gone = stopped.Url(GetParam());
    }
    ASSERT_FALSE(gone.isEmpty());

    TypeAddress("1", gone, "5");
    ClickWrite();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    // The device password is read first: the run stops there, with the server's reason.
    const QStringList messages = UserPrompts::TakeMessages();
    EXPECT_EQ(messages, QStringList({GetString(TextId::RegisterNotRead) + ' ' +
                                     GetString(TextId::NetworkConnectionRefused)
                                         .replace("[PARAM]", gone.section("//", 1))}));
    ExpectNoSerialWording(messages.join('\n'));
    EXPECT_TRUE(RecordRows().isEmpty()) << "no unit was done";

    TypeAddress("1", units[0].Url(GetParam()), "5");
    ClickAnswer(false, TextId::AskNextDevice);
    ClickWrite();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    ExpectConfigured(units[0], words, 5);
    const QList<QStringList> rows = RecordRows();
    ASSERT_GT(rows.size(), 2);
    for (const QStringList& fields : rows)
        EXPECT_EQ(fields[1], units[0].Url(GetParam()));
    ExpectNoSerialWording(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchOverNetworkTest,
                         ::testing::Values(SimulatorServer::TcpKind::ModbusTcp,
                                           SimulatorServer::TcpKind::RtuOverTcp),
                         [](const ::testing::TestParamInfo<SimulatorServer::TcpKind>& info) {
                             return std::string(info.param == SimulatorServer::TcpKind::ModbusTcp
                                                    ? "ModbusTcp"
                                                    : "RtuOverTcp");
                         });

} // namespace
