// Descriptions whose rules fail for the values of the device (a formula dividing by zero, a
// composition over a part without value, an identifier no rule can name), used through the
// window against the simulated device: every failure is an error box naming what failed, and
// the window stays usable afterwards (the page is not left busy or half-built, other screens,
// writes of good registers and page switches still work, nothing is half-stored).
#include "PagesAgainstSimulator.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "communication/Cbatchcontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "sim/DeviceModel.h"
#include "ui/CategoryPanels.h"
#include "ui/Dgenericdialog.h"
#include "ui/Fbatch.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <ostream>
#include <string>

namespace {

using Ctranslationcontroller::GetString;
namespace Logic = Cregisterslogiccontroller;

// Addresses of the XR-7 (tests/fixtures/descriptors/failing-pages/rules).
constexpr uint16_t DivisorRegister = 10;
constexpr uint16_t RatioRegister = 11;
constexpr uint16_t OffsetRegister = 12;
constexpr uint16_t GainRegister = 13;
constexpr uint16_t LevelRegister = 30;
// Of the XR-8 (failing-pages/undefinable).
constexpr uint16_t TagRegister = 14;

class FailingDescriptionPagesTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        Cbatchcontroller::ResetForTests();
    }
    void TearDown() override {
        PagesAgainstSimulator::TearDown();
        Cbatchcontroller::ResetForTests();
    }

    // The program knows only the fixture's model (folder rules or undefinable), and the
    // simulator serves it with the values given (address to value).
    void UseModel(const QString& fixture, const QString& model,
                  const std::map<uint16_t, uint16_t>& values) {
        const QDir from(TestPaths::Fixtures("descriptors/failing-pages/" + fixture));
        QDir descriptors(Folder("descriptors"));
        ASSERT_TRUE(descriptors.removeRecursively());
        ASSERT_TRUE(QDir().mkpath(descriptors.path()));
        for (const QString& file : {model + ".dsx", model + ".isx"})
            ASSERT_TRUE(QFile::copy(from.filePath(file), descriptors.filePath(file)));
        const Device description =
            Cdevicedescriptioncontroller::ReadDescriptionFile(descriptors.filePath(model + ".dsx"));
        QString error;
        ASSERT_TRUE(DeviceModel::Load(simulator.Device(), description, QString(), values, &error))
            << error.toStdString();
    }

    // The window with the device found by the search page.
    void FindDevice() {
        OpenWindow();
        ShowSearchPage();
        ASSERT_NE(
            Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(),
            0);
        UserPrompts::TakeShown();
    }

    // Then its configuration page, opened by the feature bar's Configurate button.
    void OpenConfigurationPage() {
        FindDevice();
        Handle([this] { Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").click(); });
        page = ConfigurationPage();
        ASSERT_NE(page, nullptr);
    }

    // An action run as an event of the window, as a click is: an error it raises reaches the
    // program's general error handler.
    void Handle(std::function<void()> action) {
        QTimer::singleShot(0, window.get(), std::move(action));
        Settle();
    }

    // A button of the feature bar, by its object name.
    void Click(const char* button) {
        Handle([this, button] { Child<QToolButton>(*window->FeaturesBar(), button).click(); });
    }

    void ChooseScreen(int screen) {
        Handle([this, screen] {
            QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(0);
            tree->setCurrentItem(tree->topLevelItem(screen));
        });
    }

    // The texts of the error boxes shown since the last look.
    static QStringList Errors() {
        QStringList errors;
        for (const UserPrompts::ShownPrompt& shown : UserPrompts::TakeShown())
            if (shown.kind == UserPrompts::PromptKind::Error)
                errors << shown.text;
        return errors;
    }

    static QStringList Keys(const TRegisterGrid& grid) {
        QStringList keys;
        for (int row = 0; row < grid.rowCount(); ++row)
            keys << grid.Key(row);
        return keys;
    }

    static QString ValueOf(const TRegisterGrid& grid, const QString& mnemonic) {
        const int row = grid.FindKey(mnemonic);
        return row < 0 ? QStringLiteral("(no row)") : grid.Value(row);
    }
    QString ValueOf(const QString& mnemonic) const {
        return ValueOf(Child<TRegisterGrid>(*page, "EditorScreen"), mnemonic);
    }

    bool Edit(const QString& mnemonic, const QString& text) {
        const int row = Child<TRegisterGrid>(*page, "EditorScreen").FindKey(mnemonic);
        return row >= 0 && Child<TRegisterGrid>(*page, "EditorScreen").EditValue(row, text);
    }

    size_t WritesSent() {
        size_t count = 0;
        for (const std::vector<uint8_t>& frame : simulator.Device().FramesReceived())
            count += frame.size() > 1 && frame[1] == 6 ? 1 : 0;
        return count;
    }

    // The page under the feature bar is whole: idle, its captions set, the buttons that fit it
    // enabled.
    void ExpectWholePage(TFramePage* shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(window->CurrentPage(), shown);
        EXPECT_FALSE(shown->IsBusy());
        TFrameFeatures* bar = window->FeaturesBar();
        ASSERT_NE(bar, nullptr);
        for (QToolButton* button :
             {&Child<QToolButton>(*bar, "ButtonWrite"),
              &Child<QToolButton>(*bar, "ButtonConfigurate"),
              &Child<QToolButton>(*bar, "ButtonBatch"), &Child<QToolButton>(*bar, "ButtonSearch")})
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(Child<QToolButton>(*bar, "ButtonWrite").text(), GetString(TextId::FeatureWrite));
    }

    // A switch to the start page goes through.
    void ExpectPageSwitch() {
        Click("ButtonStart");
        EXPECT_NE(window->StartPage(), nullptr);
        EXPECT_EQ(window->CurrentPage(), nullptr);
    }

    static void ExpectNames(const QStringList& errors, const QStringList& parts) {
        ASSERT_FALSE(errors.isEmpty());
        for (const QString& error : errors)
            for (const QString& part : parts)
                EXPECT_TRUE(error.contains(part))
                    << error.toStdString() << " lacks " << part.toStdString();
    }

    TFrameConfiguration* page = nullptr;
};

TEST_F(FailingDescriptionPagesTest, AFirstScreenDividingByZeroIsReportedAndTheDivisorCanBeMended) {
    UseModel("rules", "XR-7", {{DivisorRegister, 0}, {RatioRegister, 12}, {OffsetRegister, 1}});
    OpenConfigurationPage();
    ExpectNames(Errors(), {"Division by zero", "VALUE/DIVISOR"});
    ExpectWholePage(page);
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupScreenRegisters").title(),
              GetString(TextId::ScreenParameters));
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupMonitoring").title(), GetString(TextId::Monitoring));
    EXPECT_TRUE(Child<QTimer>(*page, "TimerMonitoring").isActive());
    // Every register of the screen has its row; the one that cannot be shown has no text and
    // cannot be typed into, so it is never taken for an edit.
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")), (QStringList{"RATIO", "DIV"}));
    EXPECT_EQ(ValueOf("RATIO"), QString());
    EXPECT_TRUE(Child<TRegisterGrid>(*page, "EditorScreen")
                    .IsReadOnly(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("RATIO")));
    EXPECT_EQ(ValueOf("DIV"), QStringLiteral("0"));
    EXPECT_EQ(Keys(Child<TMonitoringList>(*page, "ListMonitoring")),
              (QStringList{"Ratio (RATIO)", "Level (LEVEL)"}));
    EXPECT_FALSE(
        ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Level (LEVEL)").isEmpty());

    // The device's divisor is mended from the same screen, and the ratio shows.
    ASSERT_TRUE(Edit("DIV", "4"));
    Click("ButtonWrite");
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(simulator.Device().Register(DivisorRegister), 4);
    EXPECT_EQ(simulator.Device().Register(RatioRegister), 12);
    EXPECT_EQ(ValueOf("RATIO"), QStringLiteral("3"));
    ExpectPageSwitch();
}

// Qt's signal delivery must never see an exception: the window's slots report an error in
// their work themselves, with the error box. The clicks and the choice of a screen come here
// straight from the test, with no event around them that could catch what a slot lets out.
TEST_F(FailingDescriptionPagesTest, TheSlotsOfUserActionsReportTheirErrorsAndRaiseNothing) {
    UseModel("rules", "XR-7", {{DivisorRegister, 0}, {RatioRegister, 12}, {OffsetRegister, 1}});
    FindDevice();
    // The feature bar's Configurate: the page's first screen divides by zero.
    EXPECT_NO_THROW(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").click());
    Settle();
    page = ConfigurationPage();
    ASSERT_NE(page, nullptr);
    ExpectNames(Errors(), {"Division by zero", "VALUE/DIVISOR"});
    ExpectWholePage(page);

    // The category tree: another screen, then the failing one again.
    QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(0);
    EXPECT_NO_THROW(tree->setCurrentItem(tree->topLevelItem(1)));
    Settle();
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_NO_THROW(tree->setCurrentItem(tree->topLevelItem(0)));
    Settle();
    ExpectNames(Errors(), {"Division by zero", "VALUE/DIVISOR"});
    ExpectWholePage(page);
    ExpectPageSwitch();
}

// A part that no read gives leaves the virtual register unread: an empty cell, as any
// register that was not read, and no failure of the screen.
TEST_F(FailingDescriptionPagesTest, AVirtualRegisterWithoutAPartShowsEmptyAndTheRestGoesOn) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {OffsetRegister, 1}, {GainRegister, 5}});
    OpenConfigurationPage();
    EXPECT_TRUE(Errors().isEmpty());
    ChooseScreen(2);
    EXPECT_TRUE(Errors().isEmpty());
    ExpectWholePage(page);
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")), (QStringList{"SERIAL", "DEV ID"}));
    EXPECT_EQ(ValueOf("SERIAL"), QString());
    EXPECT_EQ(ValueOf("DEV ID"), QStringLiteral("1792"));
    EXPECT_EQ(Logic::GetCachedValue("SERIAL"), Logic::NoValue);

    // Another screen, and a write on it.
    ChooseScreen(1);
    ASSERT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")), (QStringList{"OFS", "GAIN"}));
    ASSERT_TRUE(Edit("GAIN", "7"));
    Click("ButtonWrite");
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(simulator.Device().Register(GainRegister), 7);
    ExpectPageSwitch();
}

TEST_F(FailingDescriptionPagesTest, ALimitThatCannotBeEvaluatedStopsTheWriteBeforeAnythingIsSent) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {OffsetRegister, 0}, {GainRegister, 5}});
    OpenConfigurationPage();
    ChooseScreen(1);
    EXPECT_TRUE(Errors().isEmpty());
    simulator.Device().ClearFrames();
    ASSERT_TRUE(Edit("GAIN", "7"));
    Click("ButtonWrite");
    ExpectNames(Errors(), {"LN(OFFSET)"});
    EXPECT_EQ(WritesSent(), 0u);
    EXPECT_EQ(simulator.Device().Register(GainRegister), 5);
    EXPECT_EQ(Logic::GetCachedValue("GAIN"), 5);
    EXPECT_EQ(ValueOf("GAIN"), QStringLiteral("7"));
    ExpectWholePage(page);

    // The offset is written first; then the same edit passes.
    ASSERT_TRUE(Edit("GAIN", "5"));
    ASSERT_TRUE(Edit("OFS", "1"));
    Click("ButtonWrite");
    ASSERT_TRUE(Edit("GAIN", "7"));
    Click("ButtonWrite");
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(simulator.Device().Register(OffsetRegister), 1);
    EXPECT_EQ(simulator.Device().Register(GainRegister), 7);
}

// Choosing another screen, leaving the page or closing the window with an edit whose pending
// write cannot be validated: the error is shown, nothing is written, and the step goes on as
// after a refused value.
enum class Leaving { ByAnotherScreen, ByAPageSwitch, ByClosingTheWindow };

class LeavingWithAFailingChangeTest : public FailingDescriptionPagesTest,
                                      public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingWithAFailingChangeTest, ReportsItAndGoesOn) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {OffsetRegister, 0}, {GainRegister, 5}});
    OpenConfigurationPage();
    Cconfigurationcontroller::SetAutoWrite(0);
    ChooseScreen(1);
    ASSERT_TRUE(Edit("GAIN", "7"));
    simulator.Device().ClearFrames();
    switch (GetParam()) {
    case Leaving::ByAnotherScreen:
        ChooseScreen(0);
        break;
    case Leaving::ByAPageSwitch:
        Click("ButtonStart");
        break;
    case Leaving::ByClosingTheWindow:
        Handle([this] { window->close(); });
        break;
    }
    ExpectNames(Errors(), {"LN(OFFSET)"});
    EXPECT_EQ(WritesSent(), 0u);
    EXPECT_EQ(simulator.Device().Register(GainRegister), 5);
    switch (GetParam()) {
    case Leaving::ByAnotherScreen: {
        EXPECT_EQ(Keys(Child<TRegisterGrid>(*page, "EditorScreen")), (QStringList{"RATIO", "DIV"}));
        QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(0);
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
        EXPECT_EQ(Logic::GetCachedValue("GAIN"), 5);
        ExpectWholePage(page);
        break;
    }
    case Leaving::ByAPageSwitch:
        EXPECT_NE(window->StartPage(), nullptr);
        EXPECT_EQ(Logic::GetCachedValue("GAIN"), Logic::NoValue);
        break;
    case Leaving::ByClosingTheWindow: {
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(Logic::GetCachedValue("GAIN"), Logic::NoValue);
        // The settings are written all the same.
        QFile settings(Folder("default.ini"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_TRUE(settings.readAll().contains("AUTOWRITE=0"));
        break;
    }
    }
}

std::string NameOf(Leaving leaving) {
    switch (leaving) {
    case Leaving::ByAnotherScreen:
        return "ByAnotherScreen";
    case Leaving::ByAPageSwitch:
        return "ByAPageSwitch";
    case Leaving::ByClosingTheWindow:
        break;
    }
    return "ByClosingTheWindow";
}

void PrintTo(Leaving leaving, std::ostream* out) {
    *out << NameOf(leaving);
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingWithAFailingChangeTest,
                         ::testing::Values(Leaving::ByAnotherScreen, Leaving::ByAPageSwitch,
                                           Leaving::ByClosingTheWindow),
                         [](const ::testing::TestParamInfo<Leaving>& info) {
                             return NameOf(info.param);
                         });

TEST_F(FailingDescriptionPagesTest, MonitoringReportsAFailingRegisterOnceAndRefreshesTheOthers) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {RatioRegister, 12}, {OffsetRegister, 1}});
    uint16_t level = 77;
    simulator.Device().SetMovingRegister(LevelRegister, [&level](auto) { return level; });
    OpenConfigurationPage();
    // The ticks come from the test alone.
    Child<QTimer>(*page, "TimerMonitoring").setInterval(24 * 60 * 60 * 1000);
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Ratio (RATIO)"),
              QStringLiteral("3"));
    EXPECT_EQ(ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Level (LEVEL)"),
              QStringLiteral("77"));

    // The divisor becomes 0 by a write of the page: the screen shown again reports it, and so
    // does the first tick, but not every tick after it.
    ASSERT_TRUE(Edit("DIV", "0"));
    Click("ButtonWrite");
    ASSERT_EQ(simulator.Device().Register(DivisorRegister), 0);
    ExpectNames(Errors(), {"Division by zero"});
    level = 78;
    for (int tick = 0; tick < 3; ++tick)
        Handle([this] { page->MonitoringTick(); });
    const QStringList errors = Errors();
    EXPECT_EQ(errors.size(), 1) << errors.join('|').toStdString();
    ExpectNames(errors, {"Division by zero", "VALUE/DIVISOR"});
    EXPECT_EQ(ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Ratio (RATIO)"), QString());
    EXPECT_EQ(ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Level (LEVEL)"),
              QStringLiteral("78"));
    EXPECT_TRUE(Child<QTimer>(*page, "TimerMonitoring").isActive());
    ExpectWholePage(page);

    // Mended, the ratio shows again; a failure after that is reported again.
    ASSERT_TRUE(Edit("DIV", "2"));
    Click("ButtonWrite");
    Handle([this] { page->MonitoringTick(); });
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(ValueOf(Child<TMonitoringList>(*page, "ListMonitoring"), "Ratio (RATIO)"),
              QStringLiteral("6"));
    Logic::SetCachedValue("DIVISOR", 0);
    Handle([this] { page->MonitoringTick(); });
    EXPECT_EQ(Errors().size(), 1);
}

// The save goes through and leaves the virtual register out, as not read: a batch must not
// write a number the device never had.
TEST_F(FailingDescriptionPagesTest, ASaveOverAVirtualRegisterWithoutAPartSavesItAsNotRead) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {OffsetRegister, 1}});
    OpenConfigurationPage();
    Cconfigurationcontroller::SetAutoSave(0);
    const QString path = Folder("xr7.cfg");
    UserPrompts::SetNextFileName(path);
    Click("ButtonStart");
    EXPECT_TRUE(Errors().isEmpty());
    const QString saved = QString::fromUtf8(TestFiles::Read(path));
    EXPECT_TRUE(saved.contains("\nDIVISOR=4\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nSERIAL_LOW=")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\nSERIAL=")) << saved.toStdString();
    EXPECT_NE(window->StartPage(), nullptr);
    EXPECT_EQ(Logic::GetCachedValue("DIVISOR"), Logic::NoValue);
}

TEST_F(FailingDescriptionPagesTest, TheBatchPageLoadsAFileItCannotShowWholeAndWritesIt) {
    UseModel("rules", "XR-7", {{DivisorRegister, 4}, {OffsetRegister, 1}});
    FindDevice();
    Cconfigurationcontroller::SetAutoWrite(1);
    const QString path = Folder("xr7.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=1792\nFIRMWARE=256\nHARDWARE=1\nVERSION=1\n"
               "[REGISTERS]\nRATIO=10\nDIVISOR=0\nOFFSET=1\nGAIN=9\n");
    file.close();
    UserPrompts::SetNextFileName(path);
    Click("ButtonBatch");
    auto* batch = qobject_cast<TFrameBatch*>(window->CurrentPage());
    ASSERT_NE(batch, nullptr);
    ExpectNames(Errors(), {"Division by zero", "VALUE/DIVISOR"});
    ExpectWholePage(batch);
    EXPECT_EQ(Child<QGroupBox>(*batch, "GroupScreenRegisters").title(),
              GetString(TextId::ScreenParameters));
    EXPECT_EQ(Keys(Child<TRegisterGrid>(*batch, "EditorScreen")),
              (QStringList{"RATIO", "DIV", "OFS", "GAIN"}));
    EXPECT_EQ(ValueOf(Child<TRegisterGrid>(*batch, "EditorScreen"), "RATIO"), QString());
    EXPECT_EQ(ValueOf(Child<TRegisterGrid>(*batch, "EditorScreen"), "GAIN"), QStringLiteral("9"));

    // The loop writes the file's values, the ratio's among them, and the address.
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        auto& prompt = static_cast<TDialog&>(dialog);
        Child<QLineEdit>(prompt, "EditInput").setText("1");
        Child<QPushButton>(prompt, "ButtonPositive").click();
    });
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        Child<QPushButton>(static_cast<TDialog&>(dialog), "ButtonNegative").click();
    });
    Click("ButtonWrite");
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(simulator.Device().Register(RatioRegister), 10);
    EXPECT_EQ(simulator.Device().Register(DivisorRegister), 0);
    EXPECT_EQ(simulator.Device().Register(GainRegister), 9);
    EXPECT_FALSE(batch->IsBusy());
    ExpectPageSwitch();
}

// Which registers of the file the batch writes cannot be decided: the file is refused as one
// of another device is, and the page before stays, so no device gets an address without its
// configuration.
TEST_F(FailingDescriptionPagesTest, AFileWhoseBatchListCannotBeMadeIsRefused) {
    UseModel("undefinable", "XR-8", {{DivisorRegister, 4}});
    FindDevice();
    TFramePage* before = window->CurrentPage();
    const QString path = Folder("xr8.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=2048\nFIRMWARE=256\nHARDWARE=1\nVERSION=1\n"
               "[REGISTERS]\nDIVISOR=7\nTAG-NO=3\n");
    file.close();
    UserPrompts::SetNextFileName(path);
    Click("ButtonBatch");
    ExpectNames(Errors(), {"TAG-NO"});
    EXPECT_EQ(window->CurrentPage(), before);
    EXPECT_EQ(qobject_cast<TFrameBatch*>(window->CurrentPage()), nullptr);
    EXPECT_FALSE(before->IsBusy());
    ExpectPageSwitch();
}

// Every rule is evaluated with all registers bound to their names, so with a name the
// evaluator cannot define no register can be told displayable: each step says which name.
TEST_F(FailingDescriptionPagesTest, AnIdentifierNoRuleCanNameIsNamedByEveryStepOfThePage) {
    UseModel("undefinable", "XR-8", {{DivisorRegister, 4}, {RatioRegister, 12}, {TagRegister, 5}});
    OpenConfigurationPage();
    ExpectNames(Errors(), {"TAG-NO"});
    ExpectWholePage(page);
    EXPECT_EQ(Child<QGroupBox>(*page, "GroupScreenRegisters").title(),
              GetString(TextId::ScreenParameters));
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen").rowCount(), 0);

    simulator.Device().ClearFrames();
    Click("ButtonWrite");
    ExpectNames(Errors(), {"TAG-NO"});
    EXPECT_EQ(WritesSent(), 0u);
    EXPECT_FALSE(page->IsBusy());
    // Leaving asks the rules for pending changes too: shown, and the page is left.
    ExpectPageSwitch();
    ExpectNames(Errors(), {"TAG-NO"});
}

} // namespace
