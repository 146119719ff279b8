/*
 * Tests the configuration page of the main window against the simulated device through
 * PagesAgainstSimulator. Each test opens the page for a model the search found, then acts as a
 * user would: it chooses screens in the category trees, edits grid rows with real key input and
 * presses toolbar buttons. It then checks what the simulator received, what its registers hold and
 * what the page shows. Dialogs are answered in advance through UserPrompts handlers, and messages
 * are taken from UserPrompts after each step, so a dialog nobody answered shows up in
 * UnansweredCount. Parametrised suites cover the AUTOWRITE choices on a screen change and
 * combinations of edit, finishing key and the action that reads the grid.
 */
#include "PagesAgainstSimulator.h"

#include "GridInput.h"

#include "ChildLookup.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "logic/Cregisterslogiccontroller.h"
#include "ui/CategoryPanels.h"
#include "ui/CurrentScreen.h"
#include "ui/Dgenericdialog.h"
#include "ui/Doptions.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/LcdFont.h"
#include "ui/MonitoringList.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>
#include <string>

using Ctranslationcontroller::GetString;
namespace Logic = Cregisterslogiccontroller;

namespace {

// Addresses of the PT-300 (data/descriptors/PT-300.dsx) and its sample values.
constexpr uint16_t SlaveAddressRegister = 10;
// The tests rely on these sample starting values: decimals 1, damping 20 (shown as 2.0 s), output
// mode 0 and slave address 1.
constexpr uint16_t DecimalsRegister = 21;
constexpr uint16_t RangeHighRegister = 31;
constexpr uint16_t PressureRegister = 32;
constexpr uint16_t SensorTemperatureRegister = 33;
constexpr uint16_t OutputModeRegister = 40;
constexpr uint16_t DampingRegister = 41;

// The configuration page of the simulated PT-300, found by the search. Screens by position:
// (0, 0) Range, (0, 1) Trim, (1, 0) Analogue output, (2, 0) Serial port.
class ConfigurationPageTest : public PagesAgainstSimulator {
protected:
    // TakeShown discards the prompts shown while the page opened, so a test counts only the
    // dialogs and messages it causes itself.
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        page = OpenOnConfigurationPage(QStringLiteral("PT-300"));
        ASSERT_NE(page, nullptr);
        UserPrompts::TakeShown();
    }

    // Making a top-level item of a category's tree current is what chooses the screen; Settle lets
    // the read it starts finish before the test looks.
    void ChooseScreen(int category, int screen) {
        QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(category);
        ASSERT_NE(tree, nullptr);
        tree->setCurrentItem(tree->topLevelItem(screen));
        Settle();
    }

    QStringList Keys(const TRegisterGrid& grid) const {
        QStringList keys;
        for (int row = 0; row < grid.rowCount(); ++row)
            keys << grid.Key(row);
        return keys;
    }

    // A mnemonic with no row gives a readable "(no row)" instead of a lookup at row -1, so the
    // failed comparison names the cause.
    QString ValueOf(const QString& mnemonic) const {
        const int row = Child<TRegisterGrid>(*page, "EditorScreen").FindKey(mnemonic);
        return row < 0 ? QStringLiteral("(no row)")
                       : Child<TRegisterGrid>(*page, "EditorScreen").Value(row);
    }

    // The user's edit with real input: typed, or picked from the row's list, and Enter.
    bool Edit(const QString& mnemonic, const QString& text) {
        // Rows with a list of choices are picked from it and the others are typed; both finish
        // with Enter. A mnemonic without a row gives false without touching the grid.
        TRegisterGrid& grid = Child<TRegisterGrid>(*page, "EditorScreen");
        const int row = grid.FindKey(mnemonic);
        if (row < 0)
            return false;
        return grid.Choices(row).isEmpty()
                   ? GridInput::Type(grid, row, text, GridInput::Finish::Enter)
                   : GridInput::Pick(grid, row, text, GridInput::Finish::Enter);
    }

    void PressWrite() {
        Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
        Settle();
    }

    // Requests of a function code the simulator has received since the last ClearFrames.
    size_t FramesWithCode(uint8_t code) {
        // frame[1] is the Modbus function code, which follows the slave address; frames of one
        // byte or less are skipped. Only frames since the last ClearFrames count.
        size_t count = 0;
        for (const std::vector<uint8_t>& frame : simulator.Device().FramesReceived()) {
            if (frame.size() > 1 && frame[1] == code)
                ++count;
        }
        return count;
    }

    // A null input leaves EditInput as it is, while an empty string would clear it. Two calls in a
    // row answer two successive dialogs, which AWrongDevicePasswordIsAskedForUntilItMatches relies
    // on.
    static void AnswerNextDialog(bool positive, const QString& input = QString()) {
        UserPrompts::SetNextDialogHandler([positive, input](QDialog& dialog) {
            auto& generic = static_cast<TDialog&>(dialog);
            if (!input.isNull())
                Child<QLineEdit>(generic, "EditInput").setText(input);
            (positive ? &Child<QPushButton>(generic, "ButtonPositive")
                      : &Child<QPushButton>(generic, "ButtonNegative"))
                ->click();
        });
    }

    static QStringList Messages() { return UserPrompts::TakeMessages(); }

    TFrameConfiguration* page = nullptr;
};

// Checks the state right after opening: title, four category panels, the Range screen's four rows
// with their display texts, the description text, an empty log and monitoring running every 1000
// ms.
TEST_F(ConfigurationPageTest, TheFirstScreenShowsTheDisplayTextsOfTheDevicesValues) {
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupCategories").title(),
              QStringLiteral("PT-300 Pressure Transmitter"));
    ASSERT_EQ(Child<TCategoryPanels>(*page, "PanelCategories").PanelCount(), 4);
    EXPECT_EQ(Child<TCategoryPanels>(*page, "PanelCategories").Tree(0)->topLevelItem(0)->text(0),
              QStringLiteral("Range"));
    // 20 pixels per screen plus 50.
    EXPECT_EQ(Child<TCategoryPanels>(*page, "PanelCategories").Tree(0)->parentWidget()->height(),
              2 * 20 + 50);
    EXPECT_EQ(CurrentScreen::Get().GetInformation().GetUniqueIdentifier(), QStringLiteral("RANGE"));
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")),
              (QStringList{"UNIT", "DEC", "LRV", "URV"}));
    EXPECT_EQ(ValueOf("UNIT"), QStringLiteral("bar"));
    EXPECT_EQ(ValueOf("DEC"), QStringLiteral("1"));
    EXPECT_EQ(ValueOf("LRV"), QStringLiteral("0.0"));
    EXPECT_EQ(ValueOf("URV"), QStringLiteral("400.0"));
    // A writable enumeration is picked from its list, never typed; a number is typed.
    const int unit = Child<TRegisterGrid>(*page, "EditorScreen").FindKey("UNIT");
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").Choices(unit),
              (QStringList{"bar", "mbar", "kPa", "psi"}));
    EXPECT_TRUE(Child<TRegisterGrid>(*page, "EditorScreen").IsReadOnly(unit));
    EXPECT_FALSE(Child<TRegisterGrid>(*page, "EditorScreen")
                     .IsReadOnly(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("DEC")));
    // The caption step shows the device's description and empties the log.
    EXPECT_EQ(Child<QTextEdit>(*page, "EditDescription").toPlainText(),
              QStringLiteral("Gauge pressure transmitter, 0 to 400 bar, analogue output and "
                             "Modbus RTU service port."));
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupScreenRegisters").title(),
              GetString(TextId::ScreenParameters));
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupMonitoring").title(), GetString(TextId::Monitoring));
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().isEmpty());
    EXPECT_TRUE(Child<QTimer>(*page, "TimerMonitoring").isActive());
    EXPECT_EQ(Child<QTimer>(*page, "TimerMonitoring").interval(), 1000);
    EXPECT_TRUE(Messages().isEmpty());
}

// The Analogue output screen is chosen, shown with the device's texts, and its read is logged;
// clicking it again afterwards must not reread it over the user's edit.
TEST_F(ConfigurationPageTest, ChoosingAScreenReadsAndShowsItsRegistersAndLogs) {
    ChooseScreen(1, 0);
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")),
              (QStringList{"OUT", "DAMP", "ALARM"}));
    EXPECT_EQ(ValueOf("OUT"), QStringLiteral("4-20 mA"));
    EXPECT_EQ(ValueOf("DAMP"), QStringLiteral("2.0 s"));
    // The screen's name, then the first register described.
    EXPECT_TRUE(Child<QTextEdit>(*page, "EditDescription")
                    .toPlainText()
                    .startsWith(QStringLiteral("OUT\n")));
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog")
                    .toPlainText()
                    .contains(GetString(TextId::LogReadingDone)));
    // Choosing the screen shown again changes nothing: the edit stays.
    ASSERT_TRUE(Edit("DAMP", "3.5 s"));
    QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(1);
    // The signal is emitted directly on the item that is already current, as a click on the shown
    // screen would do, which setCurrentItem alone would not trigger.
    emit tree->itemClicked(tree->topLevelItem(0), 0);
    Settle();
    EXPECT_EQ(ValueOf("DAMP"), QStringLiteral("3.5 s"));
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
}

// The output mode in register 40 decides which rows the Analogue output screen shows and whether
// the damping row can be written.
TEST_F(ConfigurationPageTest, AConditionThatNamesAnotherRegisterDecidesTheRows) {
    ChooseScreen(1, 0);
    ASSERT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("ALARM") >= 0, true);
    // Digital output: the alarm level is not shown, the damping cannot be written.
    simulator.Device().SetRegister(OutputModeRegister, 2);
    // Emptying the stored OUTPUT_MODE means ShowScreen has no stored value for it and takes the
    // device's 2.
    Logic::SetCachedValue("OUTPUT_MODE", Logic::NoValue);
    page->ShowScreen();
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")), (QStringList{"OUT", "DAMP"}));
    EXPECT_TRUE(Child<TRegisterGrid>(*page, "EditorScreen")
                    .IsReadOnly(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("DAMP")));
    // Its condition holds again, but the grid has no row for it: unchanged, never written.
    // Nor is the output mode's row an edit, though it shows the device's 2 and 0 is stored
    // now: the user did not change its text.
    Logic::SetCachedValue("OUTPUT_MODE", 0);
    EXPECT_TRUE(Logic::IsDisplayable("ALARM_LEVEL"));
    EXPECT_TRUE(page->ChangedRegisters(CurrentScreen::Get().GetRegisters()).empty());
}

TEST_F(ConfigurationPageTest, AVirtualRegisterIsComposedFromItsPartsShownAsRelated) {
    // The parts show in hexadecimal: four digits each.
    simulator.Device().SetRegister(60, 0x5678);
    simulator.Device().SetRegister(61, 0x1234);
    ChooseScreen(3, 0);
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")),
              (QStringList{"DEV ID", "FW VER", "HW VER", "SERIAL", "LABEL", "CAL NO"}));
    EXPECT_EQ(ValueOf("SERIAL"), QStringLiteral("SN 12345678"));
    // The versions the search page names: firmware 261 (0x0105), hardware 2.
    EXPECT_EQ(ValueOf("FW VER"), QStringLiteral("v0105"));
    EXPECT_EQ(ValueOf("HW VER"), QStringLiteral("rev. 2"));
    EXPECT_EQ(ValueOf("LABEL"), QStringLiteral("PT300-12345678"));
    EXPECT_TRUE(Child<TRegisterGrid>(*page, "EditorScreen")
                    .IsReadOnly(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("SERIAL")));
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorRelated")), (QStringList{"SN LO", "SN HI"}));
}

// The related grid only shows registers. A 3 typed into its DEC row must not reach register 21,
// and after Write the cell shows the device's 1 again.
TEST_F(ConfigurationPageTest, TextsTypedIntoTheRelatedGridAreNeverWritten) {
    ChooseScreen(0, 1);
    TRegisterGrid* related = &Child<TRegisterGrid>(*page, "EditorRelated");
    const int row = related->FindKey("DEC");
    ASSERT_GE(row, 0) << Keys(*related).join(',').toStdString();
    ASSERT_TRUE(related->EditValue(row, "3"));
    PressWrite();
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 1);
    EXPECT_EQ(related->Value(related->FindKey("DEC")), QStringLiteral("1"));
}

// While a screen is read (the log lets the window handle input between its lines), the page
// starts nothing else: Write and another screen wait for nothing and are simply not started,
// and a page switch waits until the read has ended.
TEST_F(ConfigurationPageTest, NothingElseStartsWhileAScreenIsRead) {
    // The single shot runs while the read of the Analogue output screen is still in progress,
    // because the log hands input to the window between its lines. It records whether the page was
    // busy, then tries Write, another screen and the Start page in that order.
    bool busy = false;
    QString screenDuringRead;
    QTimer::singleShot(0, [&] {
        busy = page->IsBusy();
        simulator.Device().ClearFrames();
        Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
        QTreeWidget* trim = Child<TCategoryPanels>(*page, "PanelCategories").Tree(0);
        trim->setCurrentItem(trim->topLevelItem(1));
        Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").click();
        screenDuringRead = CurrentScreen::Get().GetInformation().GetUniqueIdentifier();
    });
    // The QPointer becomes null once the page is deleted, which shows when the switch to the start
    // page happened.
    QPointer<TFrameConfiguration> shown = page;
    ChooseScreen(1, 0);
    EXPECT_TRUE(busy);
    EXPECT_EQ(screenDuringRead, QStringLiteral("ANALOGUE"));
    // Code 70 is sent for the password check that comes before any write, so none here means Write
    // did not start.
    EXPECT_EQ(FramesWithCode(70), 0u); // no password check: no write started
    EXPECT_EQ(CurrentScreen::Get().GetInformation().GetUniqueIdentifier(),
              QStringLiteral("ANALOGUE"));
    Settle();
    // The switch to the start page came once the read had ended.
    EXPECT_TRUE(shown.isNull());
    EXPECT_NE(window->StartPage(), nullptr);
}

// 7 is outside the decimals' limits and "seven" cannot be read as a number. Each gets its own
// message, and neither sends a code 6 write.
TEST_F(ConfigurationPageTest, ValuesOutsideTheLimitsOrUnreadableAreRefusedAsOutOfRangeOrNotValid) {
    // ValueOutOfRange names the raw value and the identifier; what was typed and the row's name
    // follow.
    ASSERT_TRUE(Edit("DEC", "7"));
    PressWrite();
    EXPECT_EQ(Messages(), QStringList{QString(GetString(TextId::ValueOutOfRange))
                                          .replace("[PARAM]", "DECIMALS")
                                          .replace("[VALUE]", "7") +
                                      ' ' +
                                      QString(GetString(TextId::TypedForRegister))
                                          .replace("[TYPED]", "7")
                                          .replace("[PARAM]", "DEC")});
    ASSERT_TRUE(Edit("DEC", "seven"));
    PressWrite();
    EXPECT_EQ(
        Messages(),
        QStringList{QString(GetString(TextId::ValueNotValid)).replace("[PARAM]", "DECIMALS")});
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 1);
    EXPECT_EQ(FramesWithCode(6), 0u);
    // The user's text stays for correction; the stored value is the device's.
    EXPECT_EQ(ValueOf("DEC"), QStringLiteral("seven"));
    EXPECT_EQ(Logic::GetCachedValue("DECIMALS"), 1);
}

// The range values are stored in units that depend on the decimals. Raw 5000 read with 2 decimals
// shows as 50.00, whereas the starting raw 4000 with 1 decimal showed 400.0.
TEST_F(ConfigurationPageTest, AWriteReachesTheDeviceAndItsAfterWriteRuleRereadsTheRange) {
    // The device changes its upper range value behind the page's back; the write of the
    // decimals discards the range values, so the screen reads them again.
    simulator.Device().SetRegister(RangeHighRegister, 5000);
    ASSERT_TRUE(Edit("DEC", "2"));
    PressWrite();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 2);
    EXPECT_EQ(ValueOf("DEC"), QStringLiteral("2"));
    EXPECT_EQ(ValueOf("URV"), QStringLiteral("50.00"));
    EXPECT_EQ(ValueOf("LRV"), QStringLiteral("0.00"));
    const QString log = Child<QPlainTextEdit>(*page, "MemoLog").toPlainText();
    EXPECT_TRUE(log.contains(GetString(TextId::LogWritingDone))) << log.toStdString();
}

// With no edit, Write sends no code 6 frame and no message; the log says that the list of writes
// was empty.
TEST_F(ConfigurationPageTest, AWriteWithoutChangesSendsNoWriteAndShowsTheScreenAgain) {
    simulator.Device().ClearFrames();
    PressWrite();
    EXPECT_EQ(FramesWithCode(6), 0u);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog")
                    .toPlainText()
                    .contains(GetString(TextId::LogWriteListEmpty)));
}

// The write rule asks before changing the slave address. A No leaves register 10 at 1 and keeps
// the typed 5 in the grid, so the second Write can send it once Yes is answered.
TEST_F(ConfigurationPageTest, AConfirmationAskedByTheRuleIsHonoured) {
    ChooseScreen(2, 0);
    ASSERT_TRUE(Edit("ADDR", "5"));
    QString asked;
    UserPrompts::SetNextDialogHandler([&asked](QDialog& dialog) {
        auto& generic = static_cast<TDialog&>(dialog);
        asked = Child<QLabel>(generic, "LabelText").text();
        Child<QPushButton>(generic, "ButtonNegative").click();
    });
    PressWrite();
    EXPECT_EQ(asked,
              QStringLiteral("The device will answer at the new slave address only. Continue?"));
    EXPECT_EQ(simulator.Device().Register(SlaveAddressRegister), 1);
    EXPECT_EQ(ValueOf("ADDR"), QStringLiteral("5"));

    AnswerNextDialog(true);
    PressWrite();
    EXPECT_EQ(simulator.Device().Register(SlaveAddressRegister), 5);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
}

// The stored password "1" does not match. The first answer, 99, is refused and asked again; the
// second, 1234, matches. Then the damping 3.5 s reaches register 41 as 35, tenths of a second, as
// the start value 20 shows 2.0 s.
TEST_F(ConfigurationPageTest, AWrongDevicePasswordIsAskedForUntilItMatches) {
    ChooseScreen(1, 0);
    Cconfigurationcontroller::SetDevicePassword("1");
    ASSERT_TRUE(Edit("DAMP", "3.5 s"));
    AnswerNextDialog(true, "99");
    AnswerNextDialog(true, "1234");
    PressWrite();
    int prompts = 0;
    for (const UserPrompts::ShownPrompt& shown : UserPrompts::TakeShown())
        prompts += shown.kind == UserPrompts::PromptKind::Dialog ? 1 : 0;
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), QStringLiteral("1234"));
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 35);
}

// A refused password prompt stops the write before any code 6 frame. Register 41 keeps 20, and the
// typed 3.5 s stays for another try.
TEST_F(ConfigurationPageTest, ACancelledPasswordPromptWritesNothing) {
    ChooseScreen(1, 0);
    Cconfigurationcontroller::SetDevicePassword("1");
    ASSERT_TRUE(Edit("DAMP", "3.5 s"));
    simulator.Device().ClearFrames();
    AnswerNextDialog(false);
    PressWrite();
    EXPECT_EQ(FramesWithCode(6), 0u);
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 20);
    EXPECT_EQ(ValueOf("DAMP"), QStringLiteral("3.5 s"));
}

// The device falls silent once the screen is shown: its password cannot be read, which is no
// password. The page says the register could not be read, asks for no password and writes
// nothing; the edit stays for another try.
TEST_F(ConfigurationPageTest, APasswordThatCannotBeReadIsReportedAndNothingIsWritten) {
    ChooseScreen(1, 0);
    ASSERT_TRUE(Edit("DAMP", "3.5 s"));
    // Earlier messages are dropped, so only those of the write are counted.
    Messages();
    // A short timeout makes the reads of the silent device end quickly.
    SetTimeout(20);
    SimulatorFaults silent;
    silent.silent = true;
    simulator.Device().SetFaults(silent);
    simulator.Device().ClearFrames();
    PressWrite();
    // Faults are cleared right after the write, so the checks below and the teardown meet a device
    // that answers.
    simulator.Device().SetFaults({});
    const QStringList shown = Messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(GetString(TextId::RegisterNotRead))) << shown[0].toStdString();
    // At least one code 70 frame shows that the password read was tried before the write gave up.
    EXPECT_GE(FramesWithCode(70), 1u);
    EXPECT_EQ(FramesWithCode(6), 0u);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0) << "no password prompt";
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 20);
    EXPECT_EQ(ValueOf("DAMP"), QStringLiteral("3.5 s"));
}

// What AUTOWRITE does with an edit when the user chooses another screen.
struct PendingCase {
    int autoWrite;
    std::optional<bool> answer; // the question's answer, when it is asked
    // Register 21 after the screen change: 2 if the edit was written, 1 if it was dropped.
    uint16_t decimalsAfter;
};

class PendingChangesTest : public ConfigurationPageTest,
                           public ::testing::WithParamInterface<PendingCase> {};

// Edits DEC, answers the question in advance only where the case expects one, and moves to Trim.
// It checks the number of questions, the decimals register and that the Trim screen was shown in
// every case.
TEST_P(PendingChangesTest, OnAScreenChange) {
    const PendingCase& c = GetParam();
    Cconfigurationcontroller::SetAutoWrite(c.autoWrite);
    ASSERT_TRUE(Edit("DEC", "2"));
    if (c.answer)
        AnswerNextDialog(*c.answer);
    ChooseScreen(0, 1);
    int questions = 0;
    for (const UserPrompts::ShownPrompt& shown : UserPrompts::TakeShown())
        questions += shown.kind == UserPrompts::PromptKind::Dialog ? 1 : 0;
    EXPECT_EQ(questions, c.answer ? 1 : 0);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), c.decimalsAfter);
    EXPECT_EQ(CurrentScreen::Get().GetInformation().GetUniqueIdentifier(), QStringLiteral("TRIM"));
}

// AUTOWRITE 0 writes without asking, 1 drops the edit without asking, and 2 asks, writing on Yes
// and dropping on No.
INSTANTIATE_TEST_SUITE_P(AutoWrite, PendingChangesTest,
                         ::testing::Values(PendingCase{0, std::nullopt, 2},
                                           PendingCase{1, std::nullopt, 1}, PendingCase{2, true, 2},
                                           PendingCase{2, false, 1}),
                         [](const ::testing::TestParamInfo<PendingCase>& info) {
                             const PendingCase& c = info.param;
                             // Gives names such as AutoWrite0 or AutoWrite2AnsweredNo, since gtest
                             // needs a distinct name for each instance.
                             return "AutoWrite" + std::to_string(c.autoWrite) +
                                    (c.answer ? (*c.answer ? "AnsweredYes" : "AnsweredNo") : "");
                         });

// Start leaves the page: under AUTOWRITE 0 the pending 3 is written without a question before the
// start page appears.
TEST_F(ConfigurationPageTest, LeavingThePageWritesPendingChangesUnderAutowrite0) {
    Cconfigurationcontroller::SetAutoWrite(0);
    ASSERT_TRUE(Edit("DEC", "3"));
    Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").click();
    Settle();
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 3);
    EXPECT_NE(window->StartPage(), nullptr);
    // The value store is emptied when the page is left.
    EXPECT_EQ(Logic::GetCachedValue("DECIMALS"), Logic::NoValue);
}

// OK in the options dialog reloads the page: the first screen is shown again, the damping edit
// never reaches register 41 and the log starts empty.
TEST_F(ConfigurationPageTest, TheOptionsDialogShowsTheFirstScreenAgainAndDropsTheEdits) {
    ChooseScreen(1, 0);
    ASSERT_TRUE(Edit("DAMP", "3.5 s"));
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        Child<QPushButton>(static_cast<TFormOptions&>(dialog), "ButtonOk").click();
    });
    Child<QToolButton>(*window->FeaturesBar(), "ButtonOptions").click();
    Settle();
    EXPECT_EQ(CurrentScreen::Get().GetInformation().GetUniqueIdentifier(), QStringLiteral("RANGE"));
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")),
              (QStringList{"UNIT", "DEC", "LRV", "URV"}));
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 20);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().isEmpty());
}

// Clicking the key cell moves the current cell to the value column. The description starts with
// the mnemonic, the identifier, a blank line and the name, and it lists the access and both
// limits.
TEST_F(ConfigurationPageTest, AKeyCellHandsOnToItsValueCellWhichDescribesTheRegister) {
    TRegisterGrid* grid = &Child<TRegisterGrid>(*page, "EditorScreen");
    const int row = grid->FindKey("LRV");
    grid->setCurrentCell(row, TRegisterGrid::KeyColumn);
    EXPECT_EQ(grid->currentColumn(), TRegisterGrid::ValueColumn);
    const QString text = Child<QTextEdit>(*page, "EditDescription").toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("LRV\nRANGE_LOW\n\n") +
                                GetString(TextId::AboutName) +
                                QStringLiteral("Lower range value\n\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(GetString(TextId::AccessReadWrite)));
    EXPECT_TRUE(
        text.contains(GetString(TextId::DetailLowerLimit) + QStringLiteral("VALUE >= -1000")));
    EXPECT_TRUE(
        text.contains(GetString(TextId::DetailUpperLimit) + QStringLiteral("VALUE < RANGE_HIGH")));
    const QTextCharFormat mnemonic = Child<QTextEdit>(*page, "EditDescription")
                                         .document()
                                         ->firstBlock()
                                         .begin()
                                         .fragment()
                                         .charFormat();
    // The first fragment is the mnemonic, which is set in the LCD font at 18 points.
    EXPECT_EQ(mnemonic.fontFamilies().toStringList(), QStringList{LcdFont::Family()});
    EXPECT_EQ(mnemonic.fontPointSize(), 18);
    // A read-only register names its access and no limits.
    ChooseScreen(0, 1);
    Child<TRegisterGrid>(*page, "EditorScreen")
        .setCurrentCell(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("PV"),
                        TRegisterGrid::ValueColumn);
    EXPECT_TRUE(Child<QTextEdit>(*page, "EditDescription")
                    .toPlainText()
                    .contains(GetString(TextId::AccessReadOnly)));
    EXPECT_FALSE(Child<QTextEdit>(*page, "EditDescription")
                     .toPlainText()
                     .contains(GetString(TextId::DetailLowerLimit)));
}

// The three monitored values are refreshed by each tick with no message and no log line, even when
// the device is silent.
TEST_F(ConfigurationPageTest, MonitoringRefreshesDynamicValuesQuietly) {
    ASSERT_EQ(Keys(Child<TMonitoringList>(*page, "ListMonitoring")),
              (QStringList{"Pressure (PV)", "Sensor temperature (TEMP)", "Status flags (STATUS)"}));
    const QString log = Child<QPlainTextEdit>(*page, "MemoLog").toPlainText();
    // The simulated temperature swings with time from 652 on: held there, so that the figure
    // does not depend on how long the test has run.
    simulator.Device().SetMovingRegister(SensorTemperatureRegister,
                                         [](auto) { return uint16_t(652); });
    // The pressure is held at raw 1111, which with one decimal shows as 111.1.
    simulator.Device().SetMovingRegister(PressureRegister, [](auto) { return uint16_t(1111); });
    page->MonitoringTick();
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0), QStringLiteral("111.1"));
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(1), QStringLiteral("25.2 °C"));
    simulator.Device().SetMovingRegister(PressureRegister, [](auto) { return uint16_t(2222); });
    simulator.Device().ClearFrames();
    page->MonitoringTick();
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0), QStringLiteral("222.2"));
    // The three are dynamic (the temperature takes its rules from the pressure): read at
    // every tick, and their stored values dropped after display.
    EXPECT_EQ(FramesWithCode(3), 3u);
    EXPECT_EQ(Logic::GetCachedValue("PRESSURE"), Logic::NoValue);
    EXPECT_EQ(Logic::GetCachedValue("SENSOR_TEMPERATURE"), Logic::NoValue);
    // A silent device: no message, no log line, an empty value, and the switches back on.
    SimulatorFaults faults;
    faults.silent = true;
    simulator.Device().SetFaults(faults);
    SetTimeout(20);
    // The silent tick empties the pressure's value but leaves the log text exactly as it was, and
    // it does not leave logging or messages switched off.
    page->MonitoringTick();
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0), QString());
    EXPECT_EQ(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText(), log);
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
    EXPECT_TRUE(Cconfigurationcontroller::GetLogEnabled());
    EXPECT_TRUE(Cconfigurationcontroller::GetMessagesEnabled());
}

// While the page is busy, a monitoring tick sends nothing and keeps the last values shown.
TEST_F(ConfigurationPageTest, AMonitoringTickDuringAnOperationOfThePageKeepsTheValuesShown) {
    simulator.Device().SetMovingRegister(PressureRegister, [](auto) { return uint16_t(1111); });
    page->MonitoringTick();
    ASSERT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0), QStringLiteral("111.1"));
    simulator.Device().SetMovingRegister(PressureRegister, [](auto) { return uint16_t(2222); });
    simulator.Device().ClearFrames();
    {
        // PageBusyScope holds the page busy until the end of the block. The first tick afterwards
        // reads again and shows 222.2.
        PageBusyScope busy(*page);
        page->MonitoringTick();
        EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0),
                  QStringLiteral("111.1"));
        EXPECT_EQ(simulator.Device().FrameCount(), 0u);
    }
    page->MonitoringTick();
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").Value(0), QStringLiteral("222.2"));
}

TEST_F(ConfigurationPageTest, AFailedScreenReadReportsRegisterNotReadWithTheCauseAndEmptyValues) {
    SetTimeout(20);
    struct Case {
        const char* fault;
        bool silent;
        int corruptCrcEvery;
        QString cause;
    };
    // Each fault has its own cause text, which must follow RegisterNotRead, separated by one
    // space, both in the first message and in the log.
    const Case cases[] = {
        {"silent", true, 0, "No answer from slave 1 at 115200 bit/s."},
        {"spoilt CRC", false, 1, "The answers of slave 1 had a bad CRC."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SimulatorFaults faults;
        faults.silent = c.silent;
        faults.corruptCrcEvery = c.corruptCrcEvery;
        simulator.Device().SetFaults(faults);
        ChooseScreen(1, 0);
        const QStringList messages = Messages();
        ASSERT_FALSE(messages.isEmpty());
        // The code's text, then what happened on the line, in the message and in the log.
        const QString reported = GetString(TextId::RegisterNotRead) + ' ' + c.cause;
        EXPECT_EQ(messages.constFirst(), reported);
        EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().contains(reported));
        ASSERT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").rowCount() > 0, true);
        // A failed read leaves every row of the screen empty rather than showing older values.
        for (int row = 0; row < Child<TRegisterGrid>(*page, "EditorScreen").rowCount(); ++row)
            EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").Value(row), QString()) << row;
        // Back to the first screen, so that the next choice is a change.
        simulator.Device().SetFaults({});
        ChooseScreen(0, 0);
        Messages();
    }
}

} // namespace

namespace {

// A model whose interface description is of version 1: no monitoring list.
class VersionOneInterfaceTest : public PagesAgainstSimulator {};

// FT-50's interface description has version 1, so the page has no monitoring rows but still shows
// its screen.
TEST_F(VersionOneInterfaceTest, HasAnEmptyMonitoringListThatPracticallyNeverTicks) {
    LoadModel(QStringLiteral("FT-50"));
    OpenWindow();
    ShowSearchPage();
    TFrameConfiguration* page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Child<TMonitoringList>(*page, "ListMonitoring").rowCount(), 0);
    // 2147483647 ms, the largest 32-bit int, is about 24.8 days, so the timer practically never
    // fires.
    EXPECT_EQ(Child<QTimer>(*page, "TimerMonitoring").interval(), 2147483647);
    EXPECT_GT(Child<TRegisterGrid>(*page, "EditorScreen").rowCount(), 0);
}

} // namespace

namespace {

using GridInput::Finish;

// How the user edits a cell of the Analogue output screen, with real input.
// The damping is typed as a number ("3.5", the unit shown beside it) or as the cell shows it.
enum class EditKind { TypeDamping, TypeDampingWithUnit, PickDigitalOutput };
// What reads the grid afterwards.
enum class ReadPath { WriteButton, OtherScreen, StartButton, CloseWindow };

// One user edit, how it is finished, and what reads the grid afterwards. modeAfter and
// dampingAfter are the expected registers 40 and 41.
struct RealInputCase {
    const char* name;
    EditKind edit;
    Finish finish;
    ReadPath path;
    uint16_t modeAfter;
    uint16_t dampingAfter;
};

class RealInputTest : public ConfigurationPageTest,
                      public ::testing::WithParamInterface<RealInputCase> {};

// An edit reaches the device whether or not the user pressed Enter before the grid is read;
// Escape drops it. Leaving and closing write as AUTOWRITE 0 says, without a question.
TEST_P(RealInputTest, TheEditReachesTheDeviceUnlessEscaped) {
    const RealInputCase& c = GetParam();
    // AUTOWRITE 0 makes leaving the screen, the page or the window write without a question, so
    // every path can be checked with no dialog answered.
    Cconfigurationcontroller::SetAutoWrite(0);
    Cconfigurationcontroller::SetAutoSave(2);
    ChooseScreen(1, 0);
    TRegisterGrid& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    if (c.edit == EditKind::TypeDamping)
        ASSERT_TRUE(GridInput::Type(grid, grid.FindKey("DAMP"), "3.5", c.finish));
    else if (c.edit == EditKind::TypeDampingWithUnit)
        ASSERT_TRUE(GridInput::Type(grid, grid.FindKey("DAMP"), "3.5 s", c.finish));
    else
        ASSERT_TRUE(GridInput::Pick(grid, grid.FindKey("OUT"), "Digital only", c.finish));
    // Frames are cleared after the edit, so the Escape check below counts only frames sent by the
    // reading action.
    simulator.Device().ClearFrames();
    switch (c.path) {
    case ReadPath::WriteButton:
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
        break;
    case ReadPath::OtherScreen:
        GridInput::Click(Child<TCategoryPanels>(*page, "PanelCategories").Tree(0),
                         Child<TCategoryPanels>(*page, "PanelCategories").Tree(0)->topLevelItem(0));
        break;
    case ReadPath::StartButton:
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonStart"));
        break;
    case ReadPath::CloseWindow:
        // Closing the window is the last chance for the page to read the grid before it goes.
        window->close();
        break;
    }
    Settle();
    EXPECT_EQ(simulator.Device().Register(OutputModeRegister), c.modeAfter);
    EXPECT_EQ(simulator.Device().Register(DampingRegister), c.dampingAfter);
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    // An escaped edit must not only leave the registers unchanged but also send no code 6 write at
    // all.
    if (c.finish == Finish::Escape) {
        EXPECT_EQ(FramesWithCode(6), 0u);
    }
}

// A typed damping 3.5, with or without its unit, reaches register 41 as 35, and a picked "Digital
// only" reaches register 40 as 2. Escape leaves the start values 0 and 20 on every path.
constexpr RealInputCase RealInputCases[] = {
    {"TypedWriteWithoutEnter", EditKind::TypeDamping, Finish::LeaveOpen, ReadPath::WriteButton, 0,
     35},
    {"TypedWithUnitWriteWithoutEnter", EditKind::TypeDampingWithUnit, Finish::LeaveOpen,
     ReadPath::WriteButton, 0, 35},
    {"TypedWithUnitWriteAfterEnter", EditKind::TypeDampingWithUnit, Finish::Enter,
     ReadPath::WriteButton, 0, 35},
    {"TypedWriteAfterEnter", EditKind::TypeDamping, Finish::Enter, ReadPath::WriteButton, 0, 35},
    {"TypedWriteAfterEscape", EditKind::TypeDamping, Finish::Escape, ReadPath::WriteButton, 0, 20},
    {"PickedWriteWithoutEnter", EditKind::PickDigitalOutput, Finish::LeaveOpen,
     ReadPath::WriteButton, 2, 20},
    {"PickedWriteAfterEscape", EditKind::PickDigitalOutput, Finish::Escape, ReadPath::WriteButton,
     0, 20},
    {"TypedOtherScreenWithoutEnter", EditKind::TypeDamping, Finish::LeaveOpen,
     ReadPath::OtherScreen, 0, 35},
    {"PickedOtherScreenWithoutEnter", EditKind::PickDigitalOutput, Finish::LeaveOpen,
     ReadPath::OtherScreen, 2, 20},
    {"TypedStartWithoutEnter", EditKind::TypeDamping, Finish::LeaveOpen, ReadPath::StartButton, 0,
     35},
    {"PickedStartWithoutEnter", EditKind::PickDigitalOutput, Finish::LeaveOpen,
     ReadPath::StartButton, 2, 20},
    {"TypedStartAfterEscape", EditKind::TypeDamping, Finish::Escape, ReadPath::StartButton, 0, 20},
    {"TypedCloseWithoutEnter", EditKind::TypeDamping, Finish::LeaveOpen, ReadPath::CloseWindow, 0,
     35},
    {"PickedCloseWithoutEnter", EditKind::PickDigitalOutput, Finish::LeaveOpen,
     ReadPath::CloseWindow, 2, 20},
    {"PickedCloseAfterEscape", EditKind::PickDigitalOutput, Finish::Escape, ReadPath::CloseWindow,
     0, 20},
};

INSTANTIATE_TEST_SUITE_P(Edits, RealInputTest, ::testing::ValuesIn(RealInputCases),
                         [](const ::testing::TestParamInfo<RealInputCase>& info) {
                             // Each case's name becomes the test name, so names must stay unique
                             // and valid gtest names.
                             return std::string(info.param.name);
                         });

// A fresh TT-100 holds a wiring (0) that has no display text: its cell is empty. That is no
// edit of the user's, so the sensor type picked on the same screen is written on its own.
TEST_F(VersionOneInterfaceTest, AValueWithoutDisplayTextIsNoEdit) {
    LoadModel(QStringLiteral("TT-100"));
    OpenWindow();
    ShowSearchPage();
    TFrameConfiguration* page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    UserPrompts::TakeShown();
    // The empty cell of WIRES must not count as a change, or AUTOWRITE 2 would ask about it and
    // write it.
    TRegisterGrid& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    const int wires = grid.FindKey("WIRES");
    ASSERT_GE(wires, 0);
    ASSERT_EQ(grid.Value(wires), QString());
    Cconfigurationcontroller::SetAutoWrite(2);
    // Even under AUTOWRITE 2, which asks about pending edits, nothing is listed as changed before
    // the sensor is picked.
    EXPECT_TRUE(page->ChangedRegisters(CurrentScreen::Get().GetRegisters()).empty());
    ASSERT_TRUE(GridInput::Pick(grid, grid.FindKey("SENSOR"), "Pt1000", Finish::LeaveOpen));
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
    Settle();
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    // Only the picked sensor type is written: register 20 takes 1, and register 21 keeps its 0.
    EXPECT_EQ(simulator.Device().Register(20), 1);
    EXPECT_EQ(simulator.Device().Register(21), 0);
}

} // namespace
