#include "AccessibleNames.h"
#include "PagesAgainstSimulator.h"
#include "foundation/TextId.h"

#include "ChildLookup.h"
#include "foundation/Cconfigurationcontroller.h"
#include "ui/Dgenericdialog.h"
#include "ui/Fbatch.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/Fstart.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace {

using AccessibleNames::Control;

// The start page's three picture buttons once had no name: a screen reader said "button"
// three times and automated checks could not find them. Every page and dialog of the window is
// walked here, against the simulated PT-300, and every control must have a name by the rule
// of AccessibleNames.h.
class AccessibleNamesTest : public PagesAgainstSimulator {
protected:
    // Checks the controls shown under root; returns their object names, so that a walk can
    // show it saw what it should.
    static QStringList Check(const QWidget& root, const std::string& where) {
        const QList<Control> controls = AccessibleNames::Controls(root);
        EXPECT_FALSE(controls.isEmpty()) << where;
        EXPECT_EQ(AccessibleNames::Unnamed(controls), QStringList()) << where;
        for (const Control& control : controls)
            EXPECT_TRUE(control.name.isEmpty() || control.qtNamesIt)
                << where << ": Qt reads no name of " << control.description.toStdString();
        return AccessibleNames::ObjectNames(controls);
    }

    // Checks the dialog that the click opens, then leaves it as by its close button.
    static QStringList CheckDialogOf(QWidget& button, const std::string& where) {
        QStringList seen;
        bool shown = false;
        UserPrompts::SetNextDialogHandler([&](QDialog& dialog) {
            shown = true;
            seen = Check(dialog, where);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        Settle();
        EXPECT_TRUE(shown) << where;
        return seen;
    }

    static QStringList CheckDialog(QDialog& dialog, const std::string& where) {
        QStringList seen;
        UserPrompts::SetNextDialogHandler([&](QDialog& shown) { seen = Check(shown, where); });
        UserPrompts::Exec(dialog);
        return seen;
    }

    QToolButton& FeatureButton(const char* name) const {
        return Child<QToolButton>(*window->FeaturesBar(), name);
    }

    static void SetPort(const QString& port) {
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.portName = port;
        Cconfigurationcontroller::SetConnectionSettings(settings);
    }
};

// Whether a walk saw the control of that object name.
::testing::AssertionResult Holds(const QStringList& seen, const char* name) {
    if (seen.contains(QString::fromUtf8(name)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << " is not among " << seen.join(QStringLiteral(", ")).toStdString();
}

// The rule itself on a small window: what it must find and what it must let pass.
TEST_F(AccessibleNamesTest, TheRuleFindsControlsWithoutANameAndOnlyThose) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto add = [&](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromUtf8(name));
        layout->addWidget(widget);
        return widget;
    };
    auto* picture = static_cast<QToolButton*>(add(new QToolButton, "PictureOnly"));
    picture->setIcon(QIcon(QPixmap(16, 16)));
    static_cast<QToolButton*>(add(new QToolButton, "PictureNamed"))
        ->setAccessibleName(QStringLiteral("Search"));
    add(new QPushButton(QStringLiteral("&OK")), "Captioned");
    add(new QPushButton(QStringLiteral("&")), "OnlyAnAmpersand");
    add(new QLabel(QStringLiteral("a label is no control")), "Label");
    auto* buddy = static_cast<QLabel*>(add(new QLabel(QStringLiteral("Port:")), "LabelPort"));
    buddy->setBuddy(add(new QLineEdit, "EditWithLabel"));
    add(new QLineEdit, "EditAlone");
    add(new QProgressBar, "Progress");
    auto* grid = static_cast<QTableWidget*>(add(new QTableWidget(2, 2), "Grid"));
    grid->setAccessibleName(QStringLiteral("Values"));
    auto* hidden = add(new QPushButton, "HiddenPicture");
    hidden->hide();
    // One control in a titled group takes the title; two in one group are told apart by none.
    auto* single = static_cast<QGroupBox*>(add(new QGroupBox(QStringLiteral("Log")), "Single"));
    (new QVBoxLayout(single))->addWidget(new QPlainTextEdit);
    single->findChild<QPlainTextEdit*>()->setObjectName(QStringLiteral("LogText"));
    auto* pair = static_cast<QGroupBox*>(add(new QGroupBox(QStringLiteral("Pair")), "Pair"));
    auto* pairLayout = new QVBoxLayout(pair);
    for (const char* name : {"First", "Second"}) {
        auto* box = new QCheckBox;
        box->setObjectName(QString::fromUtf8(name));
        pairLayout->addWidget(box);
    }
    // A grid reads no group title.
    auto* gridGroup =
        static_cast<QGroupBox*>(add(new QGroupBox(QStringLiteral("Values")), "GridGroup"));
    (new QVBoxLayout(gridGroup))->addWidget(new QTableWidget(1, 1));
    gridGroup->findChild<QTableWidget*>()->setObjectName(QStringLiteral("GridInGroup"));
    form.show();
    Settle();

    const QList<Control> controls = AccessibleNames::Controls(form);
    QStringList unnamed;
    for (const QString& description : AccessibleNames::Unnamed(controls))
        unnamed << description.section(QLatin1Char('"'), 1, 1);
    EXPECT_EQ(unnamed, (QStringList{QStringLiteral("PictureOnly"),
                                    QStringLiteral("OnlyAnAmpersand"), QStringLiteral("EditAlone"),
                                    QStringLiteral("Progress"), QStringLiteral("First"),
                                    QStringLiteral("Second"), QStringLiteral("GridInGroup")}));
    const QStringList seen = AccessibleNames::ObjectNames(controls);
    EXPECT_TRUE(Holds(seen, "Grid"));
    EXPECT_TRUE(Holds(seen, "LogText"));
    EXPECT_TRUE(Holds(seen, "EditWithLabel"));
    for (const char* notAControl : {"Label", "LabelPort", "HiddenPicture", "Single", "Pair"})
        EXPECT_FALSE(seen.contains(QString::fromUtf8(notAControl))) << notAControl;
    // The grid's headers and scroll bars are its parts, not controls of their own.
    EXPECT_EQ(seen.count(QString()), 0) << seen.join(',').toStdString();
    for (const Control& control : controls)
        EXPECT_TRUE(control.name.isEmpty() || control.qtNamesIt)
            << control.description.toStdString();
}

TEST_F(AccessibleNamesTest, EveryPageAndDialogNamesEveryControl) {
    LoadModel(QStringLiteral("PT-300"));
    OpenWindow();
    const QStringList start = Check(*window, "start page");
    for (const char* task : {"ButtonCommTask", "ButtonConfigTask", "ButtonBatchTask"})
        EXPECT_TRUE(Holds(start, task));
    EXPECT_TRUE(Holds(CheckDialogOf(Child<QToolButton>(*window->StartPage(), "ButtonCommTask"),
                                    "connection dialog"),
                      "ComboEcho"));

    // A search without communication leaves the picture button to search again.
    const QString simulatorPort = Cconfigurationcontroller::GetConnectionSettings().portName;
    SetPort(Folder(QStringLiteral("no-such-port")));
    ShowSearchPage();
    UserPrompts::TakeShown();
    const QStringList failed = Check(*window, "search page without communication");
    EXPECT_TRUE(Holds(failed, "ButtonSearchDevice"));
    EXPECT_TRUE(Holds(failed, "ProgressStatus"));
    SetPort(simulatorPort);
    QTest::mouseClick(&Child<QToolButton>(*window, "ButtonSearchDevice"), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetProductName(), "PT-300");
    EXPECT_TRUE(Holds(Check(*window, "search page with the device"), "EditDevice"));

    EXPECT_TRUE(Holds(CheckDialogOf(FeatureButton("ButtonCommunication"), "connection dialog"),
                      "ComboStopBits"));
    EXPECT_TRUE(
        Holds(CheckDialogOf(FeatureButton("ButtonOptions"), "options dialog"), "ComboLanguage"));
    EXPECT_TRUE(Holds(CheckDialogOf(FeatureButton("ButtonAbout"), "about dialog"), "MemoDevices"));
    TDialog question(window.get(), 0, 1);
    question.SetTextIds(TextId::FeatureConfigure, TextId::AskWritePendingChanges,
                        TextId::ColumnParameter);
    EXPECT_TRUE(Holds(CheckDialog(question, "generic dialog, a question"), "ButtonNegative"));
    TDialog prompt(window.get(), 1, 0);
    prompt.SetTextIds(TextId::FeatureWrite, TextId::PasswordMismatch, TextId::DevicePassword);
    prompt.SetInput(QStringLiteral("1234"));
    EXPECT_TRUE(Holds(CheckDialog(prompt, "generic dialog, a prompt"), "EditInput"));

    TFrameConfiguration* page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    UserPrompts::TakeShown();
    const QStringList configuration = Check(*window, "configuration page");
    for (const char* control : {"EditorScreen", "EditorRelated", "ListMonitoring", "MemoLog"})
        EXPECT_TRUE(Holds(configuration, control));
    // Each kind of cell editor: typed, typed beside a unit, picked from a list.
    auto& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    int editors = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!grid.IsEditable(row))
            continue;
        grid.setCurrentCell(row, TRegisterGrid::ValueColumn);
        grid.edit(grid.currentIndex());
        Settle();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr) << row;
        Check(*window, "cell editor of " + grid.Key(row).toStdString());
        QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
        ++editors;
    }
    EXPECT_GT(editors, 0);

    // The batch page of a configuration saved when the configuration page is left.
    const QString saved = Folder(QStringLiteral("golden.cfg"));
    Cconfigurationcontroller::SetAutoSave(0);
    UserPrompts::SetNextFileName(saved);
    QTest::mouseClick(&FeatureButton("ButtonSearch"), Qt::LeftButton);
    Settle();
    UserPrompts::SetNextFileName(saved);
    QTest::mouseClick(&FeatureButton("ButtonBatch"), Qt::LeftButton);
    Settle();
    ASSERT_NE(qobject_cast<TFrameBatch*>(window->CurrentPage()), nullptr);
    EXPECT_TRUE(Holds(Check(*window, "batch page"), "EditorScreen"));
}

} // namespace
