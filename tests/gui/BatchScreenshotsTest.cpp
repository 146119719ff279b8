/*
 * Takes screenshots of the batch page, in English and in Portuguese, with the sample model's
 * description and its saved configuration loaded. Each language writes its own default.ini, opens
 * a main window on a port path that does not exist, sets the current device straight from the
 * descriptor file and opens the batch page. The page gets the sample configuration through a file
 * name prepared beforehand. The test saves the window, then the address dialog of the write loop
 * through a dialog handler, and then the maximised window. Along the way it checks the design
 * sizes of the fixed panes.
 */
#include "GuiTest.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/Fbatch.h"
#include "ui/FixedPaneSplitter.h"
#include "ui/Fmain.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QDialog>
#include <QDir>
#include <QWidget>

// Pictures of the batch page with the sample model's saved configuration, in English and in
// Portuguese, saved in the build folder's "screenshots".
namespace {

class BatchScreenshotsTest : public GuiTest {
protected:
    // The shipped texts, the images copied from the build folder and the screenshots folder must
    // all be in place before any window is built.
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
        CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots")));
    }

    // Settle runs before the grab so that pending layout and paint events are in the picture.
    static void Save(QWidget& widget, const QString& name) {
        Settle();
        SaveScreenshot(widget, name);
    }

    // default.ini is written before TFormMain is built so the window starts in the chosen
    // language. Its port is a path in the test folder that is never created, so no device can be
    // reached.
    void TakeAll(int languageNumber, const QString& language) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\n[COMMUNICATION]\nPORT=%2\n")
                      .arg(languageNumber)
                      .arg(Folder(QStringLiteral("no-such-port")))
                      .toUtf8());
        TFormMain window;
        window.show();
        Settle();
        Cconfigurationcontroller::SetCurrentDevice(
            Cdevicedescriptioncontroller::ReadDescriptionFile(
                TestPaths::Bin(QStringLiteral("descriptors/PT-300.dsx"))));
        // The file name is prepared before ShowBatchPage, so the next file prompt gets the sample
        // configuration from the source tree.
        UserPrompts::SetNextFileName(
            TestPaths::Source(QStringLiteral("tools/sim/samples/PT-300.cfg")));
        window.ShowBatchPage();
        Settle();
        auto* page = dynamic_cast<TFrameBatch*>(window.CurrentPage());
        ASSERT_NE(page, nullptr);
        // More than three rows are needed because row 2's value cell is made current for the
        // picture.
        ASSERT_GT(Child<TRegisterGrid>(*page, "EditorScreen").rowCount(), 3);
        Child<TRegisterGrid>(*page, "EditorScreen").setCurrentCell(2, TRegisterGrid::ValueColumn);
        Clogcontroller::Log(Ctranslationcontroller::GetString(TextId::LogWriting));
        Clogcontroller::Log(Ctranslationcontroller::GetString(TextId::LogWritingDone));
        Save(window, language + QStringLiteral("-batch"));
        // The panels open at their design sizes: the log 104 high, the description 179 wide.
        EXPECT_EQ(Child<FixedPaneSplitter>(*page, "Splitter2").FixedPaneSize(), 104);
        EXPECT_EQ(Child<FixedPaneSplitter>(*page, "PanelInformation").FixedPaneSize(), 179);
        EXPECT_FALSE(Child<QWidget>(*page, "GroupRelatedRegisters").isVisible());

        // The address prompt of the write loop; cancelling it ends the loop.
        UserPrompts::SetNextDialogHandler(
            [&](QDialog& dialog) { Save(dialog, language + QStringLiteral("-batch-address")); });
        // The handler prepared above saves the address dialog as it is shown during the write
        // loop.
        page->WriteCommand();
        window.showMaximized();
        Save(window, language + QStringLiteral("-batch-maximized"));
        window.close();
    }
};

TEST_F(BatchScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

TEST_F(BatchScreenshotsTest, Portuguese) {
    TakeAll(0, QStringLiteral("pt"));
}

} // namespace
