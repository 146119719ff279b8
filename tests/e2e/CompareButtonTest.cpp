#include "PagesAgainstSimulator.h"

#include "TestFiles.h"
#include "TestPaths.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/UserPrompts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using Ctranslationcontroller::GetString;

namespace {

// Addresses of the PT-300 (data/descriptors/PT-300.dsx).
constexpr uint16_t OutputModeRegister = 40;
constexpr uint16_t DampingRegister = 41;

// The configuration page's "Compare with file..." clicked against the simulated PT-300, which
// starts with the values of the sample configuration file; the file dialog is answered in
// advance and the result dialog is looked into while it is shown.
class CompareButtonTest : public PagesAgainstSimulator {
protected:
    struct Shown {
        QString title;
        QString summary;
        QList<QStringList> rows;
        bool tableVisible = false;
    };

    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        page = OpenOnConfigurationPage(QStringLiteral("PT-300"));
        ASSERT_NE(page, nullptr);
        button = page->findChild<QPushButton*>(QStringLiteral("ButtonCompare"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), sample));
        UserPrompts::TakeShown();
    }

    // Clicks the button, chooses the file and reads the result dialog (saved as a screenshot
    // when named).
    Shown Compare(const QString& file, const QString& screenshot = QString()) {
        Shown shown;
        UserPrompts::SetNextFileName(file);
        UserPrompts::SetNextDialogHandler([&](QDialog& dialog) {
            shown.title = dialog.windowTitle();
            shown.summary = dialog.findChild<QLabel*>("LabelSummary")->text();
            const auto* table = dialog.findChild<QTableWidget*>("TableDifferences");
            shown.tableVisible = table->isVisible();
            for (int row = 0; row < table->rowCount(); ++row)
                shown.rows << QStringList{table->item(row, 0)->text(), table->item(row, 1)->text(),
                                          table->item(row, 2)->text()};
            if (!screenshot.isEmpty()) {
                const QString path = TestPaths::Bin("screenshots/" + screenshot + ".png");
                QDir().mkpath(QFileInfo(path).path());
                EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
            }
            dialog.findChild<QPushButton*>("ButtonOk")->click();
        });
        button->click();
        Settle();
        return shown;
    }

    size_t WritesReceived() {
        size_t count = 0;
        for (const std::vector<uint8_t>& frame : simulator.Device().FramesReceived())
            if (frame.size() > 1 && (frame[1] == 6 || frame[1] == 16 || frame[1] == 71))
                ++count;
        return count;
    }

    static QString Filled(StringsList::String id, const QString& file, int count = 0) {
        return GetString(id).replace("[VALUE]", QString::number(count)).replace("[PARAM]", file) +
               '\n' + GetString(TextId::CompareWroteNothing);
    }

    TFrameConfiguration* page = nullptr;
    QPushButton* button = nullptr;
    const QString sample = Folder("sample.cfg");
};

// The registers whose value differs, by name with the device's text beside the file's; the
// same device against the same file shows none. Only reads are sent.
TEST_F(CompareButtonTest, ShowsEveryRegisterThatDiffersAndWritesNothing) {
    EXPECT_EQ(button->text(), GetString(TextId::CompareWithFileButton));
    simulator.Device().ClearFrames();

    Shown shown = Compare(sample);
    EXPECT_EQ(shown.summary, Filled(TextId::CompareNoDifference, sample));
    EXPECT_TRUE(shown.rows.isEmpty());
    EXPECT_FALSE(shown.tableVisible);

    simulator.Device().SetRegister(DampingRegister, 55);
    simulator.Device().SetRegister(OutputModeRegister, 1);
    shown = Compare(sample, "en-compare");
    EXPECT_TRUE(shown.title.endsWith(GetString(TextId::CompareTitle)));
    EXPECT_EQ(shown.summary, Filled(TextId::CompareDifferences, sample, 2));
    EXPECT_EQ(shown.rows, QList<QStringList>({{"Output mode (OUT)", "0-10 V", "4-20 mA"},
                                              {"Damping (DAMP)", "5.5 s", "2.0 s"}}));
    EXPECT_EQ(WritesReceived(), 0u);
    EXPECT_EQ(simulator.Device().Register(DampingRegister), 55);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);

    // In the user's language, texts of the description translated too.
    Cconfigurationcontroller::SetLanguage(3);
    window->TranslateCurrentPage();
    Settle();
    EXPECT_EQ(button->text(),
              Ctranslationcontroller::GetStringIn(TextId::CompareWithFileButton, 3));
    shown = Compare(sample, "de-compare");
    EXPECT_EQ(shown.summary, Filled(TextId::CompareDifferences, sample, 2));
    EXPECT_EQ(shown.rows.size(), 2);
}

// A file of another model is refused as the batch page refuses it; a cancelled dialog does
// nothing.
TEST_F(CompareButtonTest, AFileOfAnotherModelIsRefused) {
    QByteArray other = TestFiles::Read(sample);
    other.replace("ID=768", "ID=769");
    TestFiles::Write(Folder("other.cfg"), other);
    UserPrompts::SetNextFileName(Folder("other.cfg"));
    button->click();
    Settle();
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(TextId::FileOfAnotherDevice)});
    UserPrompts::SetNextFileName(QString());
    button->click();
    Settle();
    EXPECT_TRUE(UserPrompts::TakeShown().size() == 1) << "only the file dialog";
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0);
}

} // namespace
