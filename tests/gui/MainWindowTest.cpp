/*
 * Drives the main window through its start, search, configuration and batch pages, its feature
 * bar, its dialogs and its settings file. Each test creates a TFormMain on the shared application,
 * clicks buttons or calls window methods, lets events settle, and then checks pages, captions and
 * the prompts that UserPrompts recorded. Answers to file and dialog prompts are queued before the
 * action that asks for them. TakeShown and TakeMessages empty the record, so each test sees
 * exactly the prompts its own steps caused. Settings go through Cconfigurationcontroller and are
 * read back from default.ini in the test folder.
 */
#include "BrevloVersion.h"
#include "FileSizeLimit.h"
#include "GuiTest.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "TestPaths.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "interface/Cdescriptionscontroller.h"
#include "ui/ConfigurationFiles.h"
#include "ui/Dabout.h"
#include "ui/Dcommunication.h"
#include "ui/Dgenericdialog.h"
#include "ui/Doptions.h"
#include "ui/Fbatch.h"
#include "ui/Fconfiguration.h"
#include "ui/Fcontainerfeatures.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fpage.h"
#include "ui/Fstart.h"
#include "ui/ProgramIdentity.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "logic/WriteConfirmation.h"

using Ctranslationcontroller::GetString;

namespace {

class MainWindowTest : public GuiTest {
protected:
    // Every test starts with the shipped language files. Tests that need other files remove or
    // replace them before opening the window.
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
    }

    // The main window as the program shows it, on its start page.
    std::unique_ptr<TFormMain> OpenWindow() {
        // Settling after show lets whatever the window queues on showing run before the test looks
        // at it.
        auto window = std::make_unique<TFormMain>();
        window->show();
        Settle();
        return window;
    }

    static TFramePage::Kind KindOf(const TFormMain& window) {
        // CurrentPage is null on the start page, so this is called only while a page is shown.
        return window.CurrentPage()->PageKind();
    }

    static void SetDevice(std::uint16_t identifier) {
        // The version, firmware and hardware given here (3, 33, 16) match the saved file used by
        // the batch test.
        Cconfigurationcontroller::SetCurrentDevice(
            MakeDevice(identifier, 3, 33, 16, QStringLiteral("Model")));
    }
};

// Collects the addresses handed to the desktop's handler.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The name must match the "Open" passed to setUrlHandler, because Qt calls this slot by that
    // name.
    void Open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindowTest, OpensOnTheStartPageInTheLanguageOfTheSettings) {
    // Written before the window opens, so the window reads language 0 from the test folder's
    // default.ini.
    WriteFile(QStringLiteral("default.ini"), "[INTERFACE]\nLANGUAGE=0\n");
    const auto window = OpenWindow();
    TFrameStart* start = window->StartPage();
    ASSERT_NE(start, nullptr);
    // While the start page shows, there is neither a current page nor a feature bar.
    EXPECT_EQ(window->CurrentPage(), nullptr);
    EXPECT_EQ(window->FeaturesBar(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brevlo"));
    EXPECT_EQ(Child<QLabel>(*start, "LabelTitle").text(), QStringLiteral("Brevlo"));
    EXPECT_EQ(Child<QLabel>(*start, "LabelVersionNumber").text(), QStringLiteral(BREVLO_VERSION));
    EXPECT_FALSE(Child<QLabel>(*start, "LabelVersionCaption").isVisible());
    const QList<QLabel*> captioned = {&Child<QLabel>(*start, "LabelVersionCaption"),
                                      &Child<QLabel>(*start, "LabelCommButton"),
                                      &Child<QLabel>(*start, "MemoComm"),
                                      &Child<QLabel>(*start, "LabelConfigButton"),
                                      &Child<QLabel>(*start, "MemoConfig"),
                                      &Child<QLabel>(*start, "LabelBatchButton"),
                                      &Child<QLabel>(*start, "MemoBatch")};
    // The version caption, then each button's caption and text: the texts from 41 on, in order.
    for (int i = 0; i < captioned.size(); ++i) {
        // Seven labels take seven consecutive texts. For example, i = 3 is LabelConfigButton with
        // the text numbered Version + 3, always read in language 0.
        EXPECT_EQ(captioned[i]->text(),
                  Ctranslationcontroller::GetStringIn(
                      StringsList::FromNumber(StringsList::Number(TextId::Version) + i), 0));
        EXPECT_FALSE(captioned[i]->text().isEmpty());
    }
    // The start page cannot be resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
}

TEST_F(MainWindowTest, OpensWithoutAnyDataFilesWithEmptyTexts) {
    // Removes the strings copied in SetUp, so no language file exists at all.
    QDir(Folder(QStringLiteral("strings"))).removeRecursively();
    const auto window = OpenWindow();
    ASSERT_NE(window->StartPage(), nullptr);
    EXPECT_TRUE(Child<QLabel>(*window->StartPage(), "MemoComm").text().isEmpty());
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
    // With no settings file at all, auto write reads as 2.
    EXPECT_EQ(Cconfigurationcontroller::GetAutoWrite(), 2);
}

TEST_F(MainWindowTest, MalformedLanguageFileIsShownAndTheWindowOpensAllTheSame) {
    CopyFolder(TestPaths::Fixtures(QStringLiteral("strings/malformed/strings")),
               QStringLiteral("strings"));
    const auto window = OpenWindow();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    // Exactly one error prompt. The window still opens, and with no usable language file its texts
    // stay empty.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Error);
    EXPECT_FALSE(shown[0].text.isEmpty());
    ASSERT_NE(window->StartPage(), nullptr);
    EXPECT_TRUE(Child<QLabel>(*window->StartPage(), "MemoComm").text().isEmpty());
}

TEST_F(MainWindowTest, TheShippedDescriptionsMakeTheCatalogue) {
    UseShippedDescriptors();
    const auto window = OpenWindow();
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
    EXPECT_FALSE(Cdescriptionscontroller::ListDevices().empty());
}

TEST_F(MainWindowTest, AMalformedDescriptionIsShownAndLeavesTheCatalogueEmpty) {
    CopyFolder(TestPaths::Fixtures(QStringLiteral("descriptors/broken-second-file")),
               QStringLiteral("descriptors"));
    const auto window = OpenWindow();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Error);
    // A broken description gives one error, leaves ListDevices empty and keeps the start page.
    EXPECT_TRUE(Cdescriptionscontroller::ListDevices().empty());
    EXPECT_NE(window->StartPage(), nullptr);
}

TEST_F(MainWindowTest, AnErrorInTheLanguageFilesSkipsTheCatalogue) {
    UseShippedDescriptors();
    CopyFolder(TestPaths::Fixtures(QStringLiteral("strings/malformed/strings")),
               QStringLiteral("strings"));
    const auto window = OpenWindow();
    EXPECT_EQ(UserPrompts::TakeShown().size(), 1);
    // Only the language error is shown. The shipped descriptions are valid, yet the catalogue
    // stays empty.
    EXPECT_TRUE(Cdescriptionscontroller::ListDevices().empty());
}

TEST_F(MainWindowTest, SearchPageIsRefusedWithoutAPort) {
    const auto window = OpenWindow();
    // The QPointer becomes null if the start page is deleted, so comparing it later shows the same
    // page object stayed.
    QPointer<TFrameStart> start = window->StartPage();
    Child<QToolButton>(*start, "ButtonConfigTask").click();
    Settle();
    // Exactly one message, in the active language.
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(TextId::NoSerialPortChosen)});
    // Guards against comparing two empty strings.
    EXPECT_FALSE(GetString(TextId::NoSerialPortChosen).isEmpty());
    EXPECT_EQ(window->StartPage(), start.data());
    EXPECT_EQ(window->CurrentPage(), nullptr);
}

TEST_F(MainWindowTest, BatchWithoutADeviceGoesToTheSearchPage) {
    const auto window = OpenWindow();
    // The port is set after the window opens and before the click.
    SetPort(QStringLiteral("/dev/ttyS0"));
    Child<QToolButton>(*window->StartPage(), "ButtonBatchTask").click();
    Settle();
    ASSERT_NE(window->CurrentPage(), nullptr);
    EXPECT_EQ(KindOf(*window), TFramePage::Kind::Search);
    // Leaving the start page destroys it.
    EXPECT_EQ(window->StartPage(), nullptr);
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
    // The search page is sizeable, and shows the feature bar in the active language.
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    TFrameFeatures* bar = window->FeaturesBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Child<QToolButton>(*bar, "ButtonStart").text(), GetString(TextId::FeatureStart));
    EXPECT_EQ(Child<QToolButton>(*bar, "ButtonAbout").text(), GetString(TextId::FeatureAbout));
}

TEST_F(MainWindowTest, BatchWithoutADeviceOrAPortIsRefusedAsNoSerialPortChosen) {
    const auto window = OpenWindow();
    // With neither port nor device, the port is reported rather than the search page shown.
    Child<QToolButton>(*window->StartPage(), "ButtonBatchTask").click();
    Settle();
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(TextId::NoSerialPortChosen)});
    EXPECT_NE(window->StartPage(), nullptr);
}

TEST_F(MainWindowTest, FeatureButtonsFollowTheDeviceAndThePage) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    window->ShowSearchPage();
    TFrameFeatures* bar = window->FeaturesBar();
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonStart").isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonCommunication").isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonSearch").isEnabled());
    // With no device, configure, write and batch are disabled.
    EXPECT_FALSE(Child<QToolButton>(*bar, "ButtonConfigurate").isEnabled());
    EXPECT_FALSE(Child<QToolButton>(*bar, "ButtonWrite").isEnabled());
    EXPECT_FALSE(Child<QToolButton>(*bar, "ButtonBatch").isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonOptions").isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonAbout").isEnabled());

    SetDevice(5);
    // The device is set behind the window's back, so the buttons are refreshed by hand before
    // checking.
    window->UpdateFeatureButtons();
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonConfigurate").isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*bar, "ButtonBatch").isEnabled());
    EXPECT_FALSE(Child<QToolButton>(*bar, "ButtonWrite").isEnabled());

    Child<QToolButton>(*bar, "ButtonConfigurate").click();
    Settle();
    ASSERT_EQ(KindOf(*window), TFramePage::Kind::Configuration);
    // Write turns on once the configuration page shows for a known device.
    EXPECT_TRUE(Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").isEnabled());

    Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").click();
    Settle();
    EXPECT_NE(window->StartPage(), nullptr);
    EXPECT_EQ(window->CurrentPage(), nullptr);
    // Back on the start page, the window again has a fixed size.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(MainWindowTest, SwitchingToThePageShownCreatesItAnew) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    window->ShowSearchPage();
    QPointer<TFramePage> first = window->CurrentPage();
    Child<QToolButton>(*window->FeaturesBar(), "ButtonSearch").click();
    Settle();
    // Clicking the button of the page already shown replaces it, and the old page is deleted.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->CurrentPage(), nullptr);
    EXPECT_EQ(KindOf(*window), TFramePage::Kind::Search);
}

TEST_F(MainWindowTest, BatchPageNeedsAChosenFile) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    SetDevice(5);
    window->ShowConfigurationPage();
    QPointer<TFramePage> configuration = window->CurrentPage();
    // The file dialog is cancelled: the configuration page stays.
    UserPrompts::SetNextFileName(QString());
    Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch").click();
    Settle();
    EXPECT_EQ(window->CurrentPage(), configuration.data());

    // A file saved for this device (identifier 5, firmware 33, hardware 16, version 3).
    WriteFile(QStringLiteral("saved.cfg"), "[DEVICE]\nID=5\nFIRMWARE=33\nHARDWARE=16\nVERSION=3\n");
    // The next file dialog answers with this path.
    UserPrompts::SetNextFileName(Folder(QStringLiteral("saved.cfg")));
    Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch").click();
    Settle();
    ASSERT_NE(window->CurrentPage(), nullptr);
    EXPECT_EQ(KindOf(*window), TFramePage::Kind::Batch);
    EXPECT_TRUE(Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").isEnabled());
    // Every queued answer was taken.
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
}

TEST_F(MainWindowTest, ASwitchWaitsUntilTheBusyPageIsIdle) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    window->ShowSearchPage();
    QPointer<TFramePage> page = window->CurrentPage();
    // A busy page holds back the switch. The switch is not dropped: it happens once the page is
    // idle and events settle.
    page->SetBusy(true);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").click();
    Settle();
    EXPECT_EQ(window->CurrentPage(), page.data());
    EXPECT_EQ(window->StartPage(), nullptr);
    page->SetBusy(false);
    Settle();
    EXPECT_TRUE(page.isNull());
    EXPECT_NE(window->StartPage(), nullptr);
}

TEST_F(MainWindowTest, ResizingTheSearchPageRebuildsIt) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    window->ShowSearchPage();
    Settle();
    QPointer<TFramePage> page = window->CurrentPage();
    // Growing the window by 40 by 30 replaces the search page with a new one of the same kind.
    window->resize(window->width() + 40, window->height() + 30);
    Settle();
    EXPECT_TRUE(page.isNull());
    ASSERT_NE(window->CurrentPage(), nullptr);
    EXPECT_EQ(KindOf(*window), TFramePage::Kind::Search);
}

TEST_F(MainWindowTest, LogLinesReachOnlyTheConfigurationAndBatchPages) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    window->ShowSearchPage();
    // Logged while the search page shows; this line must not appear later.
    Clogcontroller::Log(QStringLiteral("dropped"));
    // The search found nothing on that port; a device is known all the same.
    SetDevice(5);
    window->ShowConfigurationPage();
    Clogcontroller::Log(QStringLiteral("kept"));
    auto* page = static_cast<TFrameConfiguration*>(window->CurrentPage());
    const QString log = Child<QPlainTextEdit>(*page, "MemoLog").toPlainText();
    // Each log line ends in " - " followed by the text. What comes before is not checked.
    EXPECT_TRUE(log.endsWith(QStringLiteral(" - kept"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("dropped")));
}

TEST_F(MainWindowTest, OptionsChangeTheLanguageOfTheFeatureBarAtOnceAndClearTheLog) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    SetDevice(5);
    window->ShowConfigurationPage();
    // With no settings file, language 1 is active before the options change it.
    ASSERT_EQ(Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").text(),
              Ctranslationcontroller::GetStringIn(TextId::FeatureStart, 1));
    Clogcontroller::Log(QStringLiteral("line"));
    // The handler runs when the options dialog is shown. It picks language 0 and presses OK.
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        auto& options = static_cast<TFormOptions&>(dialog);
        Child<QComboBox>(options, "ComboLanguage").setCurrentIndex(0);
        Child<QPushButton>(options, "ButtonOk").click();
    });
    Child<QToolButton>(*window->FeaturesBar(), "ButtonOptions").click();
    Settle();
    TFrameFeatures* bar = window->FeaturesBar();
    EXPECT_EQ(Cconfigurationcontroller::GetLanguage(), 0);
    // Each button of the rebuilt bar must carry its text in language 0. A failure prints that
    // text's number.
    for (auto [button, id] :
         {std::pair{&Child<QToolButton>(*bar, "ButtonStart"), TextId::FeatureStart},
          {&Child<QToolButton>(*bar, "ButtonCommunication"), TextId::FeatureCommunication},
          {&Child<QToolButton>(*bar, "ButtonOptions"), TextId::FeatureOptions},
          {&Child<QToolButton>(*bar, "ButtonSearch"), TextId::FeatureRecognize},
          {&Child<QToolButton>(*bar, "ButtonConfigurate"), TextId::FeatureConfigure},
          {&Child<QToolButton>(*bar, "ButtonWrite"), TextId::FeatureWrite},
          {&Child<QToolButton>(*bar, "ButtonBatch"), TextId::FeatureBatch},
          {&Child<QToolButton>(*bar, "ButtonAbout"), TextId::FeatureAbout}})
        EXPECT_EQ(button->text(), Ctranslationcontroller::GetStringIn(id, 0))
            << StringsList::Number(id);
    auto* page = static_cast<TFrameConfiguration*>(window->CurrentPage());
    // Changing options clears the configuration page's log.
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().isEmpty());
}

TEST_F(MainWindowTest, CancelledOptionsStillReCaptionThePage) {
    const auto window = OpenWindow();
    SetPort(QStringLiteral("/dev/ttyS0"));
    SetDevice(5);
    window->ShowConfigurationPage();
    Clogcontroller::Log(QStringLiteral("line"));
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        auto& options = static_cast<TFormOptions&>(dialog);
        // Picks index 3 and then cancels, so the language stays 1.
        Child<QComboBox>(options, "ComboLanguage").setCurrentIndex(3);
        Child<QPushButton>(options, "ButtonCancel").click();
    });
    Child<QToolButton>(*window->FeaturesBar(), "ButtonOptions").click();
    EXPECT_EQ(Cconfigurationcontroller::GetLanguage(), 1);
    auto* page = static_cast<TFrameConfiguration*>(window->CurrentPage());
    // Even after Cancel, the log is cleared.
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().isEmpty());
}

TEST_F(MainWindowTest, TheLinkOpensTheGuideBesideTheProgramWithTheDesktopsHandler) {
    UrlRecorder recorder;
    // File links go to the recorder instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    const auto window = OpenWindow();
    QLabel* link = &Child<QLabel>(*window->StartPage(), "LinkLabel1");
    const QUrl guide =
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/README.md"));
    EXPECT_TRUE(QFileInfo(guide.toLocalFile()).isFile()) << "the build copies the README";
    EXPECT_TRUE(link->text().contains(guide.toString()));
    // Emitting the signal stands in for a click on the link.
    emit link->linkActivated(guide.toString());
    // Removed before the asserts, so a failing assert cannot leave the handler pointing at the
    // stack object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], guide);
}

TEST_F(MainWindowTest, ClosingWritesTheSettings) {
    const auto window = OpenWindow();
    Cconfigurationcontroller::SetAutoSave(0);
    window->close();
    const QSettings written(Folder(QStringLiteral("default.ini")), QSettings::IniFormat);
    // AUTOSAVE is written as set. TIMEOUT was never changed and is written as 300.
    EXPECT_EQ(written.value(QStringLiteral("INTERFACE/AUTOSAVE")).toString(), QStringLiteral("0"));
    EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/TIMEOUT")).toString(),
              QStringLiteral("300"));
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReported) {
    // A folder in the file's place cannot be replaced by a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default.ini/inside"))));
    // The folder makes writing default.ini fail when the window closes.
    const auto window = OpenWindow();
    window->close();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Error);
    // The message reads: the text, a space, the file's path, a newline, then the details.
    EXPECT_TRUE(shown[0].text.startsWith(GetString(TextId::SettingsNotSaved) + ' ' +
                                         Folder("default.ini") + '\n'))
        << shown[0].text.toStdString();
}

// On a full disk the settings file was once left empty and nothing was said.
TEST_F(MainWindowTest, SettingsThatDoNotFitOnTheDiskAreReportedAndTheOldFileStays) {
    // A user section and old communication values. After the failed save they must be read back
    // byte for byte.
    const QByteArray old = "[USER]\nmine=1\n[COMMUNICATION]\nPORT=/dev/ttyS1\nTIMEOUT=900\n";
    {
        QFile file(Folder(QStringLiteral("default.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const auto window = OpenWindow();
    {
        // Only the close runs under the limit of 64, which ends with this block.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        window->close();
    }
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    // The message says why.
    EXPECT_TRUE(shown[0].text.startsWith(GetString(TextId::SettingsNotSaved)));
    // The system's reason travels into the message.
    EXPECT_TRUE(shown[0].text.contains("File too large")) << shown[0].text.toStdString();
    QFile file(Folder(QStringLiteral("default.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

// A text from a file once showed as markup: a link in a description's value made a clickable
// link in the start-up error box. Every label and message shows its text as it is; the one
// composed link of the start page escapes its data.
TEST_F(MainWindowTest, TextsFromFilesAreShownAsPlainText) {
    // Markup that would make a clickable link if shown as rich text.
    const QString link = QStringLiteral("<a href=\"file:///etc/passwd\">passwd</a>");
    const auto box = UserPrompts::MakeMessageBox(nullptr, UserPrompts::PromptKind::Error,
                                                 QStringLiteral("line 9: ") + link);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    TRegisterGrid grid(TRegisterGrid::Keys::Normal, nullptr);
    const int row = grid.AppendRow(link, QStringLiteral("1"), QStringLiteral("R"));
    // The key column's tooltip holds the key only in escaped form.
    EXPECT_FALSE(grid.item(row, TRegisterGrid::KeyColumn)->toolTip().contains(link));
    EXPECT_TRUE(grid.item(row, TRegisterGrid::KeyColumn)->toolTip().contains(link.toHtmlEscaped()));

    // Every window and dialog is then checked for labels that would show text as markup.
    const auto window = OpenWindow();
    TDialogAbout about(window.get());
    TFormOptions options(window.get());
    TFormConnectionParameters connection(window.get());
    TDialog dialog(window.get(), 1, 0);
    for (QWidget* top :
         std::initializer_list<QWidget*>{window.get(), &about, &options, &connection, &dialog}) {
        for (const QLabel* label : top->findChildren<QLabel*>()) {
            // The program's own title and version, and its one composed link, are no data.
            if (label->objectName() == QLatin1String("LinkLabel1") || !label->pixmap().isNull() ||
                label->text().isEmpty() || label->text() == ProgramIdentity::Title() ||
                label->text() == ProgramIdentity::Version())
                continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText)
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
    }
}

TEST_F(MainWindowTest, AnErrorInAnEventHandlerIsShownAndTheProgramGoesOn) {
    const auto window = OpenWindow();
    // One handler throws a std::exception, the other an int.
    QTimer::singleShot(0, window.get(), [] { throw std::runtime_error("broken handler"); });
    QTimer::singleShot(0, window.get(), [] { throw 7; });
    Settle();
    const QList<UserPrompts::ShownPrompt> shown = UserPrompts::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, UserPrompts::PromptKind::Error);
    EXPECT_EQ(shown[0].text, QStringLiteral("broken handler"));
    // The std::exception shows its what() text. An exception of any other type shows an empty
    // text.
    EXPECT_EQ(shown[1].text, QString());
    // After both errors, the window is still on its start page.
    EXPECT_NE(window->StartPage(), nullptr);
}

// Without an identified device the save step writes no file (it would name device 0 and hold
// no register), whatever AUTOSAVE says.
TEST_F(MainWindowTest, TheSaveStepSavesNothingWithoutAnIdentifiedDevice) {
    const auto window = OpenWindow();
    Cconfigurationcontroller::SetAutoSave(0);
    // No device was set. The file dialog is pointed here so that any write would show.
    const QString path = Folder(QStringLiteral("device-0.cfg"));
    UserPrompts::SetNextFileName(path);
    // Even with AUTOSAVE at 0, no file is written and nothing is shown.
    ConfigurationFiles::SaveStep(window.get(), true);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(UserPrompts::TakeShown().isEmpty());
}

TEST_F(MainWindowTest, WriteConfirmationsAreAskedWithTheGenericDialog) {
    const auto window = OpenWindow();
    // WriteConfirmation must have been installed by the time the window exists.
    ASSERT_TRUE(WriteConfirmation::IsInstalled());
    UserPrompts::SetNextDialogHandler([](QDialog& shown) {
        auto& dialog = static_cast<TDialog&>(shown);
        EXPECT_EQ(Child<QLabel>(dialog, "LabelText").text(), QStringLiteral("Zero the sensor?"));
        Child<QPushButton>(dialog, "ButtonPositive").click();
    });
    // The positive button makes Ask return true.
    EXPECT_TRUE(WriteConfirmation::Ask(QStringLiteral("Zero the sensor?")));
    UserPrompts::SetNextDialogHandler([](QDialog& shown) { shown.reject(); });
    // A rejected dialog makes Ask return false.
    EXPECT_FALSE(WriteConfirmation::Ask(QStringLiteral("Zero the sensor?")));
}

} // namespace

#include "MainWindowTest.moc"
