/*
 * Runs the search page against the device simulator and checks what the window shows once the
 * search ends. Each test loads a model into the simulator, opens the main window and shows the
 * search page, which searches at once. The tests then read the status line, the device or
 * search-button view and the Configure button on the features bar. The first tests check
 * successful searches for three sample models and over the two network port kinds. The
 * SearchOutcomesTest tests bend the simulator (silence, bad CRCs, changed registers) to reach each
 * failure text and to check that a failed search leaves no device current.
 */
#include "PagesAgainstSimulator.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "communication/Ccommunicationcontroller.h"
#include "description/Device.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/ProportionalImage.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchdevice.h"
#include "ui/Psearchprogress.h"
#include "ui/UserPrompts.h"

#include <QCommandLinkButton>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>

using Ctranslationcontroller::GetString;

namespace {

// Product name of the device the configuration controller holds as current after a search; the
// tests compare it with the model name the simulator was loaded with.
QString FoundProduct() {
    return Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName();
}

// The parameter is the sample model's name; each instance loads it into the simulator before the
// window opens.
class SearchPageAgainstSimulatorTest : public PagesAgainstSimulator,
                                       public ::testing::WithParamInterface<const char*> {};

// Opening the page searches at once; each sample model is recognised and shown.
TEST_P(SearchPageAgainstSimulatorTest, FindsTheSampleModel) {
    // fromLatin1 is enough because the model names given below are plain ASCII.
    const QString model = QString::fromLatin1(GetParam());
    LoadModel(model);
    OpenWindow();
    // The checks that follow read the page straight away, so they rely on the search having ended
    // by the time ShowSearchPage returns.
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(FoundProduct(), model);
    TContainerSearchDevice* view = page->SearchDeviceView();
    ASSERT_NE(view, nullptr);
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    // startsWith because only the start of the device text is compared with the translated
    // commercial name; the rest of the text is not checked.
    EXPECT_TRUE(Child<QTextEdit>(*view, "EditDevice")
                    .toPlainText()
                    .startsWith(Ctranslationcontroller::TranslateText(
                        device.GetAbout().GetComercialName())));
    EXPECT_FALSE(Child<ProportionalImage>(*view, "ImageDevice").Picture().isNull());
    // Configure is enabled only after a recognised device; SearchOutcomesTest::ExpectFailure
    // checks that it stays disabled on every failure.
    EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(), GetString(TextId::DeviceRecognized));
    EXPECT_TRUE(Child<QCommandLinkButton>(*page, "ButtonRetry").isVisible());
    EXPECT_TRUE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
}

// googletest names may hold only letters, digits and underscores, so the generator drops the dash:
// "PT-300" becomes "PT300".
INSTANTIATE_TEST_SUITE_P(Samples, SearchPageAgainstSimulatorTest,
                         ::testing::Values("PT-300", "FT-50", "TT-100"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// Over a network port the window finds the model as on the serial line, through a Modbus TCP
// gateway and through a serial device server, and opens its configuration page.
class SearchOverNetworkTest : public PagesAgainstSimulator {};

// Each pass opens a fresh window and ends by closing it, destroying it and settling, so the second
// port kind starts with no window or pending event left from the first.
TEST_F(SearchOverNetworkTest, TheSearchFindsTheModelOverEitherNetworkPort) {
    LoadModel(QStringLiteral("PT-300"));
    for (const auto kind :
         {SimulatorServer::TcpKind::ModbusTcp, SimulatorServer::TcpKind::RtuOverTcp}) {
        // An empty URL means the simulator serves no port of that kind; the assert stops the test
        // there instead of searching on an empty port name.
        const QString url = simulator.Url(kind);
        SCOPED_TRACE(url.toStdString());
        ASSERT_FALSE(url.isEmpty()) << "the simulator serves no network port";
        OpenWindow();
        // Only the port name is replaced; the other stored settings stay as they were. This
        // happens after OpenWindow and before ShowSearchPage, so the search that opening the page
        // starts uses the network port.
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.portName = url;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        TFrameSearch* page = ShowSearchPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(), GetString(TextId::DeviceRecognized));
        EXPECT_EQ(FoundProduct(), QStringLiteral("PT-300"));
        // Opening the configuration page is the last step; it is checked only after the search
        // reported a recognised device.
        EXPECT_NE(ShowConfigurationPage(), nullptr);
        // close, then reset, then Settle: the window is destroyed only after it is closed, and
        // Settle runs the events left over before the next pass opens a new window.
        window->close();
        window.reset();
        Settle();
    }
}

// Fixture for searches that fail; ExpectFailure holds the checks that every kind of failure
// shares.
class SearchOutcomesTest : public PagesAgainstSimulator {
protected:
    // The search from the search view; the status line and the view afterwards.
    void ExpectFailure(StringsList::String text) {
        // Opening the page runs the search. For NoCommunication the status has two lines, the text
        // and then LastFailureText. For a bad CRC, for example, it reads the NoCommunication text,
        // a line feed and "The answers of slave 1 had a bad CRC.". For any other failure the
        // status is the text alone.
        TFrameSearch* page = ShowSearchPage();
        ASSERT_NE(page, nullptr);
        // Without communication, what happened on the line follows on a line of its own.
        const QString reason = Ccommunicationcontroller::LastFailureText();
        // Both sides are turned into std::string so that googletest can print the two texts when
        // they differ.
        EXPECT_EQ(
            Child<QLabel>(*page, "LabelStatus").text().toStdString(),
            (text == TextId::NoCommunication ? GetString(text) + '\n' + reason : GetString(text))
                .toStdString());
        if (text == TextId::NoCommunication) {
            EXPECT_FALSE(reason.isEmpty());
        }
        // Even a failed search fills the progress bar and brings back an enabled search button. A
        // device identifier of 0 on the current device shows that no device was taken from this
        // search.
        EXPECT_EQ(Child<QProgressBar>(*page, "ProgressStatus").value(), 100);
        ASSERT_NE(page->SearchButtonView(), nullptr);
        EXPECT_TRUE(
            Child<QToolButton>(*page->SearchButtonView(), "ButtonSearchDevice").isEnabled());
        EXPECT_EQ(
            Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(),
            0);
        EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
    }
};

TEST_F(SearchOutcomesTest, ASilentLineReportsNoCommunication) {
    LoadModel(QStringLiteral("PT-300"));
    SimulatorFaults faults;
    // silent makes the simulated device give no answer to any request.
    faults.silent = true;
    simulator.Device().SetFaults(faults);
    OpenWindow();
    // Nothing answers, whatever the time allowed.
    SetTimeout(20);
    ExpectFailure(TextId::NoCommunication);
}

// Answers whose CRC is spoilt: NoCommunication, with that cause on the line below it.
TEST_F(SearchOutcomesTest, SpoiltAnswersReportNoCommunicationWithTheirCause) {
    LoadModel(QStringLiteral("PT-300"));
    SimulatorFaults faults;
    // corruptCrcEvery set to 1 spoils the CRC of the answers, so every reply is refused.
    faults.corruptCrcEvery = 1;
    simulator.Device().SetFaults(faults);
    OpenWindow();
    SetTimeout(20);
    ExpectFailure(TextId::NoCommunication);
    EXPECT_EQ(Ccommunicationcontroller::LastFailureText(),
              QStringLiteral("The answers of slave 1 had a bad CRC."));
}

TEST_F(SearchOutcomesTest, VersionsThatDoNotFitReportVersionNotSupported) {
    // The identifier of the PT-300 with versions that differ in the compared bits.
    LoadModel(QStringLiteral("PT-300"));
    // Register 0 keeps the identifier loaded with the model, so the model is still recognised;
    // only the registers set here change, and the search fails on the version check.
    simulator.Device().SetRegister(1, 0x40);
    simulator.Device().SetRegister(2, 0x40);
    OpenWindow();
    ExpectFailure(TextId::VersionNotSupported);
}

TEST_F(SearchOutcomesTest, AnUnknownIdentifierReportsNoSupportedDevice) {
    LoadModel(QStringLiteral("PT-300"));
    // Register 0 gets a value that no description matches, so the search fails before any version
    // is compared.
    simulator.Device().SetRegister(0, 0x7777);
    OpenWindow();
    ExpectFailure(TextId::NoSupportedDevice);
}

// A search that finds nothing after a successful one takes the device view away.
TEST_F(SearchOutcomesTest, ARetryThatFailsLeavesTheSearchView) {
    // The first search succeeds, so the device view exists before the retry.
    LoadModel(QStringLiteral("PT-300"));
    OpenWindow();
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page->SearchDeviceView(), nullptr);
    // The simulator is changed only after the first search, so only the retried search sees the
    // unknown identifier.
    simulator.Device().SetRegister(0, 0x7777);
    Child<QCommandLinkButton>(*page, "ButtonRetry").click();
    // Settle lets the search started by the Retry click run to its end before the views are
    // checked.
    Settle();
    EXPECT_EQ(page->SearchDeviceView(), nullptr);
    ASSERT_NE(page->SearchButtonView(), nullptr);
    EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(), GetString(TextId::NoSupportedDevice));
    EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
}

// Configure clicked while a search runs waits for its end; that search then finds nothing, so
// no configuration page opens, nothing is written and no file is saved.
TEST_F(SearchOutcomesTest, ConfigureDuringASearchThatFailsOpensNothing) {
    // A successful first search enables Configure, which is the button clicked while the second
    // search runs.
    LoadModel(QStringLiteral("PT-300"));
    OpenWindow();
    TFrameSearch* page = ShowSearchPage();
    ASSERT_NE(page->SearchDeviceView(), nullptr);
    // Auto-save and auto-write are set to 0 and a file name is prepared for the next file prompt.
    // If a save were attempted, it would use that name, and the test checks at the end that no
    // such file exists.
    Cconfigurationcontroller::SetAutoSave(0);
    Cconfigurationcontroller::SetAutoWrite(0);
    const QString saved = Folder(QStringLiteral("saved.cfg"));
    UserPrompts::SetNextFileName(saved);
    // The retried search is made to fail before Retry is clicked.
    simulator.Device().SetRegister(0, 0x7777);
    bool clickedWhileSearching = false;
    // The zero-delay timer runs the lambda the next time the event loop turns, after the Retry
    // click below has started the search. clickedWhileSearching records that the page was busy and
    // Configure still enabled at that moment, and the assert after Settle proves that the clicks
    // fell inside the search.
    QTimer::singleShot(0, [&] {
        QToolButton* configure = &Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate");
        clickedWhileSearching = page->IsBusy() && configure->isEnabled();
        QTest::mouseClick(configure, Qt::LeftButton);
        QTest::mouseClick(&Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite"),
                          Qt::LeftButton);
    });
    // This click starts the retried search; Settle then runs both the queued clicks and the search
    // to its end.
    QTest::mouseClick(&Child<QCommandLinkButton>(*page, "ButtonRetry"), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(clickedWhileSearching);
    // The page is still the search page, so the Configure click opened no configuration page.
    EXPECT_EQ(window->CurrentPage(), page);
    EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
    // The window goes to the start page and settles before the file is checked, so the check runs
    // only after the search page has been left.
    window->ShowStartPage();
    Settle();
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
}

} // namespace
