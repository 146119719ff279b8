/*
 * Exercises the register pages' helpers on Qt widgets built inside each test. ReportCode turns a
 * result code into a translated message, and the configuration page shows it only when messages
 * are enabled. TRegisterGrid rows are typed, picked from a list or fixed, and each kind gets its
 * own delegate editor. The LCD display font resolves to some font, and a value cell with a unit is
 * typed into. Each test runs GuiTest's setup and then UseShippedStrings, so GetString returns the
 * shipped texts.
 */
#include "GuiTest.h"
#include "foundation/TextId.h"

#include "ResultPrinting.h"
#include "communication/ConfigurationWrite.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "ui/Fmain.h"
#include "ui/LcdFont.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageSteps.h"
#include "ui/UserPrompts.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <tuple>

using Ccommunicationcontroller::ResultCode;
using Ctranslationcontroller::GetString;

namespace {

class RegisterPageStepsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
    }
};

TEST_F(RegisterPageStepsTest, ResultCodesAreReportedWithTheirTexts) {
    // Built before any report, since ReportCode relies on it to show boxes.
    TFormMain window; // its log sink shows the message boxes
    // Language 1, which the screenshot tests save as "en", is loaded so GetString yields the texts
    // ReportCode uses.
    LoadStrings(1);
    // The codes keep their numbers and their texts.
    const std::vector<std::tuple<ResultCode, int, StringsList::String>> table = {
        {ResultCode::PortNotOpened, 2, TextId::PortNotOpened},
        {ResultCode::PortNotClosed, 3, TextId::PortNotClosed},
        {ResultCode::RegisterNotRead, 4, TextId::RegisterNotRead},
        {ResultCode::RegisterNotWritten, 5, TextId::RegisterNotWritten}};
    // For each failure, ReportCode returns true and exactly one message is taken: for example
    // RegisterNotRead is 4 and yields the single text GetString(TextId::RegisterNotRead).
    for (const auto& [code, number, text] : table) {
        EXPECT_EQ(static_cast<int>(code), number);
        EXPECT_TRUE(RegisterPageSteps::ReportCode(LogPage::Configuration, code)) << number;
        // TakeMessages runs after every report, so each comparison sees only the messages of that
        // one call.
        EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(text)}) << number;
    }
    EXPECT_EQ(static_cast<int>(ResultCode::Success), 0);
    // Success reports false and queues nothing, so the return value says whether the code was a
    // failure.
    EXPECT_FALSE(RegisterPageSteps::ReportCode(LogPage::Configuration, ResultCode::Success));
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    // With messages switched off the configuration page only logs; the batch page always shows.
    Cconfigurationcontroller::SetMessagesEnabled(false);
    // The call still returns true with nothing shown: the result follows the code, not whether a
    // box appeared.
    EXPECT_TRUE(RegisterPageSteps::ReportCode(LogPage::Configuration, ResultCode::PortNotOpened));
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    // The batch page shows the box even with messages switched off.
    EXPECT_TRUE(RegisterPageSteps::ReportCode(LogPage::Batch, ResultCode::PortNotOpened));
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(TextId::PortNotOpened)});
}

TEST_F(RegisterPageStepsTest, RowsAreTypedPickedOrReadOnly) {
    TRegisterGrid grid(TRegisterGrid::Keys::DisplayFont, nullptr);
    const QStringList choices = {"bar", "mbar", "kPa"};
    const int typed = grid.AppendRow("DEC", "1", "DECIMALS");
    const int picked = grid.AppendRow("UNIT", "bar", "PRESSURE_UNIT");
    const int fixed = grid.AppendRow("MODE", "On", "MODE");
    // Typed rows are editable without choices, picked rows are editable with choices, and the
    // fixed row is not editable, which makes its choices be dropped.
    grid.SetRowEditor(typed, true, {});
    grid.SetRowEditor(picked, true, choices);
    grid.SetRowEditor(fixed, false, choices);

    EXPECT_FALSE(grid.IsReadOnly(typed));
    // A picked row counts as read-only because its value can only be chosen, never typed.
    EXPECT_TRUE(grid.IsReadOnly(picked));
    EXPECT_EQ(grid.Choices(picked), choices);
    EXPECT_TRUE(grid.IsReadOnly(fixed));
    EXPECT_TRUE(grid.Choices(fixed).isEmpty());
    // EditValue refuses both a fixed row and a value outside the choices ("psi"), and accepts
    // "kPa".
    EXPECT_FALSE(grid.EditValue(fixed, "Off"));
    EXPECT_FALSE(grid.EditValue(picked, "psi"));
    EXPECT_TRUE(grid.EditValue(picked, "kPa"));
    // FindRegister searches the third AppendRow argument and FindKey the first; FindKey is
    // case-sensitive, so "mode" gives -1.
    EXPECT_EQ(grid.FindRegister("PRESSURE_UNIT"), picked);
    EXPECT_EQ(grid.FindKey("MODE"), fixed);
    EXPECT_EQ(grid.FindKey("mode"), -1);

    // The editor of a picked row is a list of the choices that cannot be typed into.
    QAbstractItemDelegate* delegate = grid.itemDelegate();
    const QModelIndex index = grid.model()->index(picked, TRegisterGrid::ValueColumn);
    // The editor has the grid as parent but is owned by unique_ptr; declared after the grid, it is
    // destroyed first.
    std::unique_ptr<QWidget> editor(delegate->createEditor(&grid, QStyleOptionViewItem(), index));
    auto* list = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    // Loads the value set at "kPa" by EditValue above.
    delegate->setEditorData(list, index);
    EXPECT_EQ(list->currentText(), QStringLiteral("kPa"));
    // Choice 1 is "mbar", which setModelData writes back into the row.
    list->setCurrentIndex(1);
    delegate->setModelData(list, grid.model(), index);
    EXPECT_EQ(grid.Value(picked), QStringLiteral("mbar"));
    const QModelIndex typedIndex = grid.model()->index(typed, TRegisterGrid::ValueColumn);
    std::unique_ptr<QWidget> lineEditor(
        delegate->createEditor(&grid, QStyleOptionViewItem(), typedIndex));
    // A row without choices gets a plain line edit.
    EXPECT_NE(qobject_cast<QLineEdit*>(lineEditor.get()), nullptr);
}

TEST_F(RegisterPageStepsTest, TheDisplayFontHasAStandIn) {
    // QFontInfo reports the family actually matched: DSEG14 Classic when installed, otherwise any
    // fixed-pitch font.
    const QFontInfo shown(LcdFont::At(12));
    if (QFontDatabase::families().contains(QStringLiteral("DSEG14 Classic")))
        EXPECT_EQ(shown.family(), QStringLiteral("DSEG14 Classic"));
    else
        EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
    // QFont::family returns the requested name, which can differ from the matched family checked
    // above.
    EXPECT_EQ(LcdFont::At(12).family(), QStringLiteral("LiquidCrystalQuenta"));
}

// A value with a unit is typed without it: the editor shows the unit beside the text and puts
// it back; the emptied text stays empty, and a unit typed as well is not doubled. An editor
// left open is taken when the grid is read; a row is edited only when its text changed.
TEST_F(RegisterPageStepsTest, TheUnitStandsBesideTheTextBeingTyped) {
    TRegisterGrid grid(TRegisterGrid::Keys::DisplayFont, nullptr);
    const int row = grid.AppendRow("DAMP", "2.0 s", "DAMPING");
    grid.SetRowEditor(row, true, {});
    // Empty prefix and suffix " s"; the editor's label later shows it as "s".
    grid.SetRowAffixes(row, QString(), QStringLiteral(" s"));
    grid.resize(300, 120);
    grid.show();
    grid.activateWindow();
    // Mouse and key clicks reach the grid only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    // Opens the value cell's editor with a click and a double-click at its centre, then takes the
    // last visible line edit in the viewport, or returns null if none opened.
    auto type = [&](const QString& text, bool enter) -> QLineEdit* {
        QTableWidgetItem* cell = grid.item(row, TRegisterGrid::ValueColumn);
        const QPoint centre = grid.visualItemRect(cell).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
        QLineEdit* field = nullptr;
        for (QLineEdit* open : grid.viewport()->findChildren<QLineEdit*>()) {
            if (open->isVisible())
                field = open;
        }
        if (!field)
            return nullptr;
        // The whole text starts selected, so typed keys replace it.
        EXPECT_TRUE(field->hasSelectedText());
        // Typing an empty string sends no keys, so Delete is what clears the selection.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        // Return commits and closes the editor; without it the editor stays open.
        if (enter)
            QTest::keyClick(field, Qt::Key_Return);
        return field;
    };
    EXPECT_FALSE(grid.IsEdited(row));
    QLineEdit* field = type(QStringLiteral("3.5"), false);
    ASSERT_NE(field, nullptr);
    // The unit label is a sibling of the line edit inside the editor's parent widget.
    const QLabel* unit = field->parentWidget()->findChild<QLabel*>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("s"));
    EXPECT_EQ(grid.Value(row), QStringLiteral("3.5 s"));
    EXPECT_TRUE(grid.IsEdited(row));
    // "4 s" typed with its unit stays "4 s", not "4 s s".
    ASSERT_NE(type(QStringLiteral("4 s"), true), nullptr);
    EXPECT_EQ(grid.Value(row), QStringLiteral("4 s"));
    ASSERT_NE(type(QString(), true), nullptr);
    EXPECT_EQ(grid.Value(row), QString());
    // Accepting the edits clears the edited mark.
    grid.AcceptEdits();
    EXPECT_FALSE(grid.IsEdited(row));
}

} // namespace
