/*
 * Tests the configuration page's report button against a simulated PT-300. SetUp opens the window
 * on that page, finds the button by object name and discards prompts raised so far. Click scripts
 * the file name the save dialog returns, clicks, settles and reads the file back, with an empty
 * array when it cannot be opened. The tests cover HTML and PDF output, a cancelled dialog, and a
 * path whose folder does not exist.
 */
#include "PagesAgainstSimulator.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "logic/Cregisterslogiccontroller.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/UserPrompts.h"

#include <QFile>
#include <QPushButton>

using Ctranslationcontroller::GetString;

namespace {

// The configuration page's "Report..." button, clicked, against the simulated PT-300; the save
// dialog is answered in advance.
class ReportButtonTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        page = OpenOnConfigurationPage(QStringLiteral("PT-300"));
        ASSERT_NE(page, nullptr);
        button = page->findChild<QPushButton*>(QStringLiteral("ButtonReport"));
        ASSERT_NE(button, nullptr);
        // Drops prompts from opening the pages, so later checks see only those from the button.
        UserPrompts::TakeShown();
    }

    QByteArray Click(const QString& fileName) {
        UserPrompts::SetNextFileName(fileName);
        button->click();
        Settle();
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TFrameConfiguration* page = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(ReportButtonTest, ReadsWhatIsMissingAndSavesTheFormTheNameAsksFor) {
    EXPECT_EQ(button->text(), GetString(TextId::ReportButton));
    // Fails only when the button has neither an accessible name nor text.
    EXPECT_FALSE(button->accessibleName().isEmpty() && button->text().isEmpty());

    // Nothing is stored: every screen is read for the report, none is left unread.
    Cregisterslogiccontroller::ClearCachedValues();
    // With the cache cleared, every value in the report has to come from the device.
    const QString html = QString::fromUtf8(Click(Folder("unit.html")));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << html.left(200).toStdString();
    EXPECT_TRUE(html.contains(GetString(TextId::ReportTitle).toHtmlEscaped()));
    for (const char* text : {"4-20 mA", "2.0 s", "SN 125678", "PT300-125678", "9600 bit/s"})
        EXPECT_TRUE(html.contains(text)) << text;
    EXPECT_FALSE(html.contains(GetString(TextId::ReportNotRead)));
    // Exactly one message: the saved-to text with [PARAM] replaced by the path.
    EXPECT_EQ(
        UserPrompts::TakeMessages(),
        QStringList{GetString(TextId::ReportSavedTo).replace("[PARAM]", Folder("unit.html"))});

    // The ".pdf" name must give a file starting with the PDF signature.
    EXPECT_TRUE(Click(Folder("unit.pdf")).startsWith("%PDF-"));
    // Discards the PDF's message so the cancel check below starts empty.
    UserPrompts::TakeMessages();

    // Cancelled: nothing written, nothing said.
    UserPrompts::SetNextFileName(QString());
    // An empty file name stands for a cancelled dialog.
    button->click();
    Settle();
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
}

TEST_F(ReportButtonTest, AFileThatCannotBeWrittenIsNotReportedAsSaved) {
    // The "missing" subfolder is never created, so the write fails.
    const QString path = Folder("missing/unit.pdf");
    EXPECT_TRUE(Click(path).isEmpty());
    const QStringList messages = UserPrompts::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    // Only the start is compared, since the message may carry more text after the path.
    EXPECT_TRUE(
        messages.first().startsWith(GetString(TextId::ReportNotWritten).replace("[PARAM]", path)))
        << messages.first().toStdString();
}

} // namespace
