// The configuration page on a saved file without a device: opened from the start page, edited
// by typing into the grid, written and saved, it gives the file a device gives for the same
// edits, and nothing reaches the line meanwhile.
#include "PagesAgainstSimulator.h"

#include "GridInput.h"

#include "ChildLookup.h"
#include "TestPaths.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"
#include "foundation/TextId.h"
#include "offline/OfflineConfiguration.h"
#include "sim/SimulatedDevice.h"
#include "ui/CategoryPanels.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fpage.h"
#include "ui/Fstart.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <map>

namespace {

using Ctranslationcontroller::GetString;

class OfflinePageTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        LoadModel(QStringLiteral("PT-300"));
        input = Folder("in.cfg");
        ASSERT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), input));
        QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner);
        OpenWindow();
        simulator.Device().ClearFrames();
    }

    TFrameConfiguration* OpenOffline(const QString& path) {
        UserPrompts::SetNextFileName(path);
        GridInput::Click(&Child<QPushButton>(*window->StartPage(), "ButtonOffline"));
        Settle();
        return ConfigurationPage();
    }

    // The screen "Analogue output": damping typed, output mode picked, then Write.
    void EditOutput(TFrameConfiguration& page) {
        QTreeWidget* tree = Child<TCategoryPanels>(page, "PanelCategories").Tree(1);
        ASSERT_NE(tree, nullptr);
        GridInput::Click(tree, tree->topLevelItem(0));
        Settle();
        TRegisterGrid& grid = Child<TRegisterGrid>(page, "EditorScreen");
        ASSERT_TRUE(GridInput::Type(grid, grid.FindKey("DAMP"), "4.5", GridInput::Finish::Enter));
        ASSERT_TRUE(GridInput::Pick(grid, grid.FindKey("OUT"), "0-10 V", GridInput::Finish::Enter));
        GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"));
        Settle();
        EXPECT_EQ(grid.Value(grid.FindKey("DAMP")), "4.5 s");
    }

    // The REGISTERS section, without the values a device moves by itself.
    static std::map<QString, int> Registers(const QString& path) {
        const IniFile file(path);
        std::map<QString, int> values;
        for (const QString& key : file.SectionKeys("REGISTERS"))
            if (key != "PRESSURE" && key != "SENSOR_TEMPERATURE")
                values[key] = file.ReadInteger("REGISTERS", key, -2);
        return values;
    }

    QString input;
};

TEST_F(OfflinePageTest, TypedEditsWrittenAndSavedGiveTheFileADeviceGives) {
    TFrameConfiguration* page = OpenOffline(input);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsOffline());
    EXPECT_EQ(Child<QLabel>(*page, "LabelOffline").text(),
              "Offline: " + QDir::toNativeSeparators(QFileInfo(input).absoluteFilePath()));
    EXPECT_TRUE(window->windowTitle().endsWith("in.cfg (offline)"))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(Child<QGroupBox>(*page, "GroupMonitoring").isEnabled());
    EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
    EditOutput(*page);

    const QString offline = Folder("offline.cfg");
    UserPrompts::SetNextFileName(offline);
    GridInput::Click(&Child<QPushButton>(*page, "ButtonSaveOfflineAs"));
    Settle();
    EXPECT_EQ(UserPrompts::TakeMessages().last(),
              GetString(TextId::ConfigurationSavedTo) + QFileInfo(offline).absoluteFilePath());
    // The page goes on with the values read afresh from the offline device.
    EXPECT_EQ(Child<TRegisterGrid>(*page, "EditorScreen")
                  .Value(Child<TRegisterGrid>(*page, "EditorScreen").FindKey("DAMP")),
              "4.5 s");
    EXPECT_EQ(simulator.Device().FrameCount(), 0u) << "nothing reached the line offline";
    EXPECT_EQ(IniFile(input).ReadInteger("REGISTERS", "DAMPING", -2), 20) << "Save As left it";

    // Save writes the file the page now names.
    GridInput::Click(&Child<QPushButton>(*page, "ButtonSaveOffline"));
    Settle();
    EXPECT_EQ(UserPrompts::TakeMessages().last(),
              GetString(TextId::ConfigurationSavedTo) + QFileInfo(offline).absoluteFilePath());

    // Leaving the page closes the file: the line is used again, and the same edits on the
    // device give the same file.
    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonStart"));
    Settle();
    EXPECT_FALSE(OfflineConfiguration::IsOpen());
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().portName, simulator.PortPath());
    ShowSearchPage();
    page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsOffline());
    EditOutput(*page);
    const QString device = Folder("device.cfg");
    ASSERT_EQ(Cconfigurationfilecontroller::SaveConfiguration(
                  device, Cconfigurationfilecontroller::AllRegisters())
                  .outcome,
              Cconfigurationfilecontroller::SaveOutcome::Saved);
    EXPECT_EQ(Registers(offline), Registers(device));
    EXPECT_EQ(Registers(offline).at("DAMPING"), 45);
}

// From the configuration page of a device, the configuration button's menu opens a file
// offline; the device on the line hears nothing more until the file's page is left.
TEST_F(OfflinePageTest, TheConfigurationButtonsMenuOpensAFileOffline) {
    ShowSearchPage();
    ASSERT_NE(ShowConfigurationPage(), nullptr);
    UserPrompts::SetNextFileName(input);
    QAction& action = Child<QAction>(*window->FeaturesBar(), "ActionOffline");
    EXPECT_EQ(action.text(), GetString(TextId::OfflineOpen));
    action.trigger();
    Settle();
    TFrameConfiguration* page = ConfigurationPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsOffline());
    simulator.Device().ClearFrames();
    EditOutput(*page);
    EXPECT_EQ(simulator.Device().FrameCount(), 0u);
    EXPECT_EQ(OfflineConfiguration::Registers().at(41), 45) << "the damping, offline";

    GridInput::Click(&Child<QToolButton>(*window->FeaturesBar(), "ButtonSearch"));
    Settle();
    EXPECT_FALSE(OfflineConfiguration::IsOpen());
    EXPECT_GT(simulator.Device().FrameCount(), 0u) << "the search reaches the line again";
}

// The batch page's file, reviewed screen by screen before a run, without a word to the line.
TEST_F(OfflinePageTest, TheBatchPagesFileIsReviewedOffline) {
    ShowSearchPage();
    UserPrompts::SetNextFileName(input);
    window->ShowBatchPage();
    Settle();
    ASSERT_EQ(window->CurrentPage()->PageKind(), TFramePage::Kind::Batch);
    simulator.Device().ClearFrames();
    GridInput::Click(&Child<QPushButton>(*window->CurrentPage(), "ButtonReviewOffline"));
    Settle();
    TFrameConfiguration* page = ConfigurationPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsOffline());
    EXPECT_EQ(Child<QLabel>(*page, "LabelOffline").text(),
              "Offline: " + QDir::toNativeSeparators(QFileInfo(input).absoluteFilePath()));
    EXPECT_EQ(simulator.Device().FrameCount(), 0u);
}

TEST_F(OfflinePageTest, AFileOfAnUnknownModelIsRefusedAndTheStartPageStays) {
    const QString foreign = Folder("foreign.cfg");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\nID=4242\nFIRMWARE=1\nHARDWARE=1\nVERSION=1\n[REGISTERS]\n");
    file.close();
    UserPrompts::TakeShown();
    EXPECT_EQ(OpenOffline(foreign), nullptr);
    EXPECT_NE(window->StartPage(), nullptr);
    const QStringList messages = UserPrompts::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("4242")) << messages.first().toStdString();
    EXPECT_FALSE(OfflineConfiguration::IsOpen());
}

// The start page with its offline button and the offline page with its banner, in English and
// German, for a person to look at.
TEST_F(OfflinePageTest, ScreenshotsShowTheOfflineMarking) {
    const QString folderPath = TestPaths::Bin(QStringLiteral("screenshots"));
    QDir().mkpath(folderPath);
    for (const auto& [language, name] : {std::pair{1, "en"}, std::pair{3, "de"}}) {
        Cconfigurationcontroller::SetLanguage(language);
        window->ShowStartPage();
        Settle();
        EXPECT_TRUE(window->grab().save(folderPath + "/offline-start-" + name + ".png"));
        TFrameConfiguration* page = OpenOffline(input);
        ASSERT_NE(page, nullptr);
        QTreeWidget* tree = Child<TCategoryPanels>(*page, "PanelCategories").Tree(1);
        GridInput::Click(tree, tree->topLevelItem(0));
        Settle();
        EXPECT_TRUE(window->grab().save(folderPath + "/offline-page-" + name + ".png"));
        EXPECT_EQ(window->windowTitle(),
                  GetString(TextId::OfflineTitle).replace("[PARAM]", "Brevlo - in.cfg"));
        for (const char* name : {"ButtonSaveOffline", "ButtonSaveOfflineAs", "LabelOffline"})
            EXPECT_FALSE(Child<QWidget>(*page, name).accessibleName().isEmpty()) << name;
    }
    Cconfigurationcontroller::SetLanguage(1);
    EXPECT_EQ(simulator.Device().FrameCount(), 0u);
}

} // namespace
