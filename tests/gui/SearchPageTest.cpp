/*
 * Drives the main window's search page through its widgets. SetUp builds a fresh TFormMain, shows
 * it and points the port setting at a path that does not exist. TearDown destroys the window
 * before the base fixture tears down. Tests open the page with ShowSearchPage, find widgets by
 * object name through Child, and compare captions with GetString. The device view is reached by
 * storing a device with SetCurrentDevice and then calling EnterDeviceView. Steps queued with
 * DuringTheSearch run while a later search handles events, so they must be queued before the
 * action that starts that search.
 */
#include "GuiTest.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "description/Device.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/Doptions.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/ProportionalImage.h"
#include "ui/Psearchbutton.h"
#include "ui/Psearchdevice.h"
#include "ui/Psearchprogress.h"
#include "ui/UserPrompts.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

using Ctranslationcontroller::GetString;

namespace {

// The search page in the main window. No device answers in these tests (the port does not
// exist), so every search ends without a device; the device view is entered directly.
class SearchPageTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Strings are set up before the window exists, so the captions it creates already use
        // them.
        UseShippedStrings();
        window = std::make_unique<TFormMain>();
        window->show();
        Settle();
        // Because the port path never exists, every search in this suite ends without a device and
        // gives the same outcome.
        SetPort(Folder(QStringLiteral("no-such-port")));
    }

    void TearDown() override {
        // The window goes first, so its widgets are destroyed while what GuiTest::SetUp prepared
        // is still in place.
        window.reset();
        GuiTest::TearDown();
    }

    // qobject_cast gives nullptr when the current page is not a search page, which the tests check
    // with ASSERT_NE.
    [[nodiscard]] TFrameSearch* Page() const {
        return qobject_cast<TFrameSearch*>(window->CurrentPage());
    }

    // The product name selects the picture file, images/<name>.bmp. The last identification
    // number, 261, appears as the firmware version in the device text.
    static Device Transmitter(const QString& productName) {
        return Device(DeviceIdentification(0x300, 1, 2, 261),
                      About(productName, QStringLiteral("PT-300 Pressure Transmitter"),
                            QStringLiteral("Gauge pressure transmitter.")),
                      QStringLiteral("1234"), DeviceRegisters(), Communication());
    }

    // Runs the step while the search of the page is under way (from inside its progress
    // reports, where the window handles events).
    static void DuringTheSearch(std::function<void()> step) {
        // A zero-delay timer fires only when events are handled. The first place that happens
        // after queueing is inside the next search's progress reports.
        QTimer::singleShot(0, std::move(step));
    }

    std::unique_ptr<TFormMain> window;
};

TEST_F(SearchPageTest, OpeningThePageSearchesAtOnceAndShowsTheOutcome) {
    // ShowSearchPage returns only after the search it starts has ended, so the checks below see
    // the final state without Settle.
    window->ShowSearchPage();
    TFrameSearch* page = Page();
    ASSERT_NE(page, nullptr);
    TContainerSearchButton* view = page->SearchButtonView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Child<QLabel>(*view, "LabelSearch").text(), GetString(TextId::ClickToRecognize));
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    // Nothing is known, so the search ends with NoSupportedDevice, the bar full.
    EXPECT_EQ(Child<QLabel>(*progress, "LabelStatus").text(), GetString(TextId::NoSupportedDevice));
    EXPECT_EQ(Child<QProgressBar>(*progress, "ProgressStatus").value(),
              Child<QProgressBar>(*progress, "ProgressStatus").maximum());
    // Retry and Configure are offered only from the device view. After a failed search both stay
    // hidden.
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonRetry").isVisible());
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonConfigure").isVisible());
    // The page and the search button are enabled again after the failed search.
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*view, "ButtonSearchDevice").isEnabled());
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(Child<QWidget>(*page, "PanelBottom").height(), 120);
}

TEST_F(SearchPageTest, TheDeviceViewShowsThePictureAndTheTextsOfTheDevice) {
    // A 30 by 20 image is saved under the product name, so the shown picture can be recognised by
    // its size.
    QImage own(30, 20, QImage::Format_RGB32);
    own.fill(Qt::red);
    QDir().mkpath(Folder(QStringLiteral("images")));
    ASSERT_TRUE(own.save(Folder(QStringLiteral("images/PT-300.bmp"))));
    window->ShowSearchPage();
    // The device is stored after the opening search has ended. A failed search resets the current
    // device, as the retry test shows, so storing it earlier would be lost.
    Cconfigurationcontroller::SetCurrentDevice(Transmitter(QStringLiteral("PT-300")));
    TFrameSearch* page = Page();
    page->EnterDeviceView();
    Settle();
    TContainerSearchDevice* view = page->SearchDeviceView();
    ASSERT_NE(view, nullptr);
    // The two views exclude each other: entering the device view removes the search button view.
    EXPECT_EQ(page->SearchButtonView(), nullptr);
    EXPECT_EQ(Child<ProportionalImage>(*view, "ImageDevice").Picture().size(), QSize(30, 20));
    // The paragraphs are the name, the caption with the description, and the caption with the
    // firmware version, each followed by a blank line. The blank lines become empty blocks between
    // them.
    EXPECT_EQ(Child<QTextEdit>(*view, "EditDevice").toPlainText(),
              QStringLiteral("PT-300 Pressure Transmitter\n\n") +
                  GetString(TextId::DetailDescription) +
                  QStringLiteral("Gauge pressure transmitter.\n\n") +
                  GetString(TextId::FirmwareVersion) + QStringLiteral("261\n\n"));
    // The name in bold at 12 points, the rest at 10, captions bold.
    const QTextBlock first = Child<QTextEdit>(*view, "EditDevice").document()->firstBlock();
    const QTextCharFormat nameFormat = first.begin().fragment().charFormat();
    EXPECT_EQ(nameFormat.fontPointSize(), 12);
    EXPECT_EQ(nameFormat.fontWeight(), QFont::Bold);
    // Two steps from the first block skip the empty block and reach the description block, which
    // opens with its caption fragment.
    const QTextBlock description = first.next().next();
    EXPECT_EQ(description.begin().fragment().text(), GetString(TextId::DetailDescription));
    EXPECT_EQ(description.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(description.begin().fragment().charFormat().fontPointSize(), 10);
    TContainerProgress* progress = &Child<TContainerProgress>(*page, "ContainerProgress");
    EXPECT_EQ(Child<QProgressBar>(*progress, "ProgressStatus").value(),
              Child<QProgressBar>(*progress, "ProgressStatus").maximum());
    // In the device view the Retry button is shown with the SearchAgain caption.
    EXPECT_TRUE(Child<QCommandLinkButton>(*progress, "ButtonRetry").isVisible());
    EXPECT_EQ(Child<QCommandLinkButton>(*progress, "ButtonRetry").text(),
              GetString(TextId::SearchAgain));
    EXPECT_FALSE(Child<QCommandLinkButton>(*progress, "ButtonConfigure").isVisible());
}

TEST_F(SearchPageTest, APictureFallsBackToGenericAndThenToTheProgramsDrawing) {
    QDir().mkpath(Folder(QStringLiteral("images")));
    QImage generic(16, 16, QImage::Format_RGB32);
    generic.fill(Qt::blue);
    ASSERT_TRUE(generic.save(Folder(QStringLiteral("images/generic.bmp"))));
    // The lookup order is images/<name>.bmp, then images/generic.bmp, then a drawing of the
    // program's own. No XT-9 file exists, so the 16 by 16 generic picture comes back.
    EXPECT_EQ(TContainerSearchDevice::DevicePicture(QStringLiteral("XT-9")).size(), QSize(16, 16));
    // An empty product name must not pick up a file called ".bmp".
    ASSERT_TRUE(generic.scaled(8, 8).save(Folder(QStringLiteral("images/.bmp")), "BMP"));
    EXPECT_EQ(TContainerSearchDevice::DevicePicture(QString()).size(), QSize(16, 16));
    QFile::remove(Folder(QStringLiteral("images/generic.bmp")));
    // With generic.bmp removed, only the program's own drawing is left, and only non-null is
    // required of it.
    EXPECT_FALSE(TContainerSearchDevice::DevicePicture(QStringLiteral("XT-9")).isNull());
}

// Every sample description that the program ships names a picture that it ships too.
TEST_F(SearchPageTest, EveryShippedModelHasItsOwnPicture) {
    // The shipped pictures are copied to where DevicePicture looks, the test folder's images.
    CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
    const QImage generic(Folder(QStringLiteral("images/generic.bmp")));
    ASSERT_FALSE(generic.isNull());
    const QDir descriptors(TestPaths::Bin(QStringLiteral("descriptors")));
    const QStringList files = descriptors.entryList({QStringLiteral("*.dsx")}, QDir::Files);
    // The list must not be empty, or the loop below would pass without checking anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString product =
            Cdevicedescriptioncontroller::ReadDescriptionFile(descriptors.filePath(file))
                .GetAbout()
                .GetProductName();
        const QImage picture = TContainerSearchDevice::DevicePicture(product);
        // The size of generic plus inequality with generic means the product's own file was found.
        // A fallback to generic would compare equal.
        EXPECT_EQ(picture.size(), generic.size()) << file.toStdString();
        EXPECT_NE(picture, generic) << file.toStdString();
    }
}

// A bitmap stands on the page: its background colour, that of its bottom left pixel, becomes
// transparent; a picture with an alpha channel of its own stays as it is.
TEST_F(SearchPageTest, ABitmapsBackgroundIsTransparent) {
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    bitmap.setPixel(4, 4, qRgb(0, 0, 255));
    const QImage shown = ProportionalImage::WithTransparentBackground(bitmap);
    // The bottom left pixel (0, 7) is white, so every white pixel loses its alpha, including the
    // opposite corner (7, 0).
    EXPECT_EQ(qAlpha(shown.pixel(0, 7)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(7, 0)), 0);
    // Pixels of any other colour keep full opacity.
    EXPECT_EQ(shown.pixel(4, 4), qRgba(0, 0, 255, 255));

    // This image is entirely opaque white, matching its own corner, yet it has an alpha channel
    // and so comes back unchanged.
    QImage own(8, 8, QImage::Format_ARGB32);
    own.fill(qRgba(255, 255, 255, 255));
    EXPECT_EQ(ProportionalImage::WithTransparentBackground(own), own);
}

TEST_F(SearchPageTest, RetryReturnsToTheSearchViewAndSearchesAtOnce) {
    window->ShowSearchPage();
    Cconfigurationcontroller::SetCurrentDevice(Transmitter(QStringLiteral("PT-300")));
    TFrameSearch* page = Page();
    page->EnterDeviceView();
    Settle();
    ASSERT_NE(page->SearchDeviceView(), nullptr);
    // The feature bar follows the device: Configurate is on while a device is known...
    EXPECT_TRUE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
    // Retry leaves the device view and searches at once. Here the search fails, which clears the
    // current device.
    Child<QCommandLinkButton>(*page, "ButtonRetry").click();
    Settle();
    ASSERT_NE(page->SearchButtonView(), nullptr);
    EXPECT_FALSE(Child<QCommandLinkButton>(*page, "ButtonRetry").isVisible());
    EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(), GetString(TextId::NoSupportedDevice));
    // ...and off once a search has found nothing.
    EXPECT_EQ(
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(), 0);
    EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonConfigurate").isEnabled());
    EXPECT_FALSE(Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch").isEnabled());
}

TEST_F(SearchPageTest, ASearchButtonClickSearchesWithTheButtonDisabledMeanwhile) {
    window->ShowSearchPage();
    TFrameSearch* page = Page();
    QToolButton* button = &Child<QToolButton>(*page->SearchButtonView(), "ButtonSearchDevice");
    // The status is cleared first, so the NoSupportedDevice text afterwards can only come from the
    // search the click starts.
    Child<QLabel>(*page, "LabelStatus").clear();
    bool disabledDuringSearch = false;
    bool pageEnabledDuringSearch = false;
    // A button-click search disables only the button. The page stays enabled, unlike a search
    // started by the caption step below.
    DuringTheSearch([&] {
        disabledDuringSearch = !button->isEnabled();
        pageEnabledDuringSearch = page->isEnabled();
    });
    button->click();
    // click() returns only after its search has ended, so both flags are already set.
    EXPECT_TRUE(disabledDuringSearch);
    EXPECT_TRUE(pageEnabledDuringSearch);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(), GetString(TextId::NoSupportedDevice));
}

// The page is never destroyed under its own search: switching pages, closing the window or
// rebuilding the page on a size change waits until the search has ended, and nothing starts a
// second search meanwhile.
TEST_F(SearchPageTest, RequestsDuringASearchWaitForItsEnd) {
    window->ShowSearchPage();
    QPointer<TFrameSearch> page = Page();
    bool stillThere = false;
    bool noSecondSearch = false;
    bool wholePageDisabled = false;
    // Each request in the step would remove or restart the page: the Start button switches pages,
    // the resize rebuilds it, Retry and the search button search again. All of them must wait.
    DuringTheSearch([&] {
        QPointer<TContainerSearchButton> view = page->SearchButtonView();
        wholePageDisabled = !page->isEnabled();
        Child<QToolButton>(*window->FeaturesBar(), "ButtonStart").click();
        window->resize(window->width() + 30, window->height() + 20);
        // The resize is delivered here, inside the search, so the rebuild request really arrives
        // while the page is busy.
        QCoreApplication::processEvents();
        Child<QCommandLinkButton>(*page, "ButtonRetry").click();
        Child<QToolButton>(*view, "ButtonSearchDevice").click();
        stillThere = window->CurrentPage() == page.data() && page->IsBusy();
        noSecondSearch = page->SearchButtonView() == view.data();
    });
    // The caption step, as after the options dialog.
    window->TranslateCurrentPage();
    EXPECT_TRUE(wholePageDisabled);
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(noSecondSearch);
    Settle();
    // Then the waiting requests ran: the latest one (the rebuild) wins.
    EXPECT_TRUE(page.isNull());
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->IsBusy());
}

TEST_F(SearchPageTest, ACaptionStepDuringASearchRestartsThePageAfterIt) {
    window->ShowSearchPage();
    QPointer<TFrameSearch> page = Page();
    QPointer<TContainerSearchButton> before = page->SearchButtonView();
    DuringTheSearch([&] {
        // The language is changed inside the search the click below starts. The caption step then
        // has to wait for that search to end.
        Cconfigurationcontroller::SetLanguage(0);
        window->TranslateCurrentPage();
    });
    Child<QToolButton>(*page->SearchButtonView(), "ButtonSearchDevice").click();
    Settle();
    // Two rounds of Settle give the deferred restart, and the events it queues, room to run.
    Settle();
    ASSERT_FALSE(page.isNull());
    // The page object survives, but its search button view was replaced by the restart.
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(page->SearchButtonView(), nullptr);
    EXPECT_EQ(Child<QLabel>(*page->SearchButtonView(), "LabelSearch").text(),
              Ctranslationcontroller::GetStringIn(TextId::ClickToRecognize, 0));
    // The status is also in language 0, because the restart searched again after the change and
    // found nothing.
    EXPECT_EQ(Child<QLabel>(*page, "LabelStatus").text(),
              Ctranslationcontroller::GetStringIn(TextId::NoSupportedDevice, 0));
    EXPECT_FALSE(page->IsBusy());
}

TEST_F(SearchPageTest, ClosingTheWindowDuringASearchWaitsForItsEnd) {
    window->ShowSearchPage();
    bool openDuringSearch = false;
    DuringTheSearch([&] {
        window->close();
        // The close is held back while the search runs, so the window is still visible here.
        // Settle then lets the close go through.
        openDuringSearch = window->isVisible();
    });
    Child<QToolButton>(*Page()->SearchButtonView(), "ButtonSearchDevice").click();
    EXPECT_TRUE(openDuringSearch);
    Settle();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
