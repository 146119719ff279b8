#include "GuiTest.h"

#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"

#include <QCoreApplication>
#include <QDir>

// Pictures of the search and configuration pages with the sample model, in English and in
// Portuguese, saved in the build folder's "screenshots".
namespace {

class PageScreenshotsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
        CopyFolder(TestPaths::Bin(QStringLiteral("images")), QStringLiteral("images"));
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots")));
    }

    static void Save(QWidget& widget, const QString& language, const QString& name) {
        Settle();
        const QString path =
            TestPaths::Bin(QStringLiteral("screenshots/%1-%2.png").arg(language, name));
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    void TakeAll(int languageNumber, const QString& language) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\n[COMMUNICATION]\nPORT=%2\n")
                      .arg(languageNumber)
                      .arg(Folder(QStringLiteral("no-such-port")))
                      .toUtf8());
        TFormMain window;
        window.show();
        Settle();
        window.ShowSearchPage();
        Save(window, language, QStringLiteral("search"));

        const Device sample = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin(QStringLiteral("descriptors/PT-300.dsx")));
        Cconfigurationcontroller::SetCurrentDevice(sample);
        static_cast<TFrameSearch*>(window.CurrentPage())->EnterDeviceView();
        Save(window, language, QStringLiteral("search-device"));
        window.close();
    }
};

TEST_F(PageScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

TEST_F(PageScreenshotsTest, Portuguese) {
    TakeAll(0, QStringLiteral("pt"));
}

} // namespace
