#include "PagesAgainstSimulator.h"

#include "ChildLookup.h"
#include "GridInput.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"
#include "foundation/TextId.h"
#include "sim/DeviceModel.h"
#include "ui/Dgenericdialog.h"
#include "ui/Fconfiguration.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/RegisterGrid.h"
#include "ui/UserPrompts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <cerrno>
#include <cstring>

using Ctranslationcontroller::GetString;

namespace {

// Addresses of the PT-300 (data/descriptors/PT-300.dsx).
constexpr uint16_t AddressRegister = 10;
constexpr uint16_t DecimalsRegister = 21;
constexpr uint16_t RangeHighRegister = 31;

// The window's writes, from the configuration page and the batch page, in the audit trail of
// the test's own folder.
class AuditTrailPagesTest : public PagesAgainstSimulator {
protected:
    void SetUp() override {
        PagesAgainstSimulator::SetUp();
        LoadModel(QStringLiteral("PT-300"));
        SetInterface("OPERATOR", "A. Weiss");
        OpenWindow();
        ShowSearchPage();
        UserPrompts::TakeShown();
    }

    void SetInterface(const QString& key, const QString& value) {
        IniFile settings(Folder("default.ini"));
        settings.WriteText("INTERFACE", key, value);
        ASSERT_TRUE(settings.Save());
    }

    // The trail's lines after the header, split into fields (none of these hold a comma).
    QList<QStringList> Lines() const {
        const QByteArray content = TestFiles::Read(trail);
        EXPECT_TRUE(content.isEmpty() || content.endsWith('\n'));
        QList<QStringList> lines;
        const QList<QByteArray> rows = content.split('\n');
        for (int i = 1; i + 1 < rows.size(); ++i) {
            lines << QString::fromUtf8(rows[i]).split(',');
            EXPECT_EQ(lines.back().size(), 13) << rows[i].toStdString();
        }
        return lines;
    }

    bool Edit(TRegisterGrid& grid, const QString& mnemonic, const QString& text) {
        const int row = grid.FindKey(mnemonic);
        return row >= 0 && GridInput::Type(grid, row, text, GridInput::Finish::Enter);
    }

    void PressWrite() {
        Child<QToolButton>(*window->FeaturesBar(), "ButtonWrite").click();
        Settle();
    }

    const QString trail = Folder("audit.csv");
};

// The old value is the one the page showed; after the decimals' after-write rule the range is
// read again, and its next write starts from what the device gave then.
TEST_F(AuditTrailPagesTest, TheConfigurationPagesWritesAreRecordedWithTheValuesShownBefore) {
    TFrameConfiguration* page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    auto& grid = Child<TRegisterGrid>(*page, "EditorScreen");
    simulator.Device().SetRegister(RangeHighRegister, 5000);
    ASSERT_TRUE(Edit(grid, "DEC", "2"));
    PressWrite();
    ASSERT_TRUE(Edit(grid, "URV", "45.00"));
    PressWrite();
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    EXPECT_EQ(simulator.Device().Register(RangeHighRegister), 4500);

    const QList<QStringList> lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    for (const QStringList& line : lines)
        EXPECT_EQ(line.mid(1, 6),
                  QStringList({"A. Weiss", line[2], simulator.PortPath(), "1", "PT-300", ""}));
    EXPECT_EQ(lines[0].mid(7), QStringList({"DECIMALS", "1", "1", "2", "2", "done"}));
    EXPECT_EQ(lines[1].mid(7),
              QStringList({"RANGE_HIGH", "50.00", "5000", "45.00", "4500", "done"}));
}

// A trail that cannot take the line: the write stands and the user is told why.
TEST_F(AuditTrailPagesTest, ALineTheTrailCannotTakeIsReportedAndTheWriteStands) {
    TFrameConfiguration* page = ShowConfigurationPage();
    ASSERT_NE(page, nullptr);
    SetInterface("AUDIT", Folder("descriptors"));
    ASSERT_TRUE(Edit(Child<TRegisterGrid>(*page, "EditorScreen"), "DEC", "2"));
    PressWrite();
    EXPECT_EQ(simulator.Device().Register(DecimalsRegister), 2);
    const QString expected = GetString(TextId::AuditNotRecorded)
                                 .replace("[PARAM]", Folder("descriptors"))
                                 .replace("[VALUE]", QString::fromLocal8Bit(std::strerror(EISDIR)));
    EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{expected});
    EXPECT_TRUE(Child<QPlainTextEdit>(*page, "MemoLog").toPlainText().contains(expected));
}

// The batch page: a trail it cannot write stops it before the address prompt; otherwise each
// register of the pass is recorded without an old value (the unit was not read) and the new
// address with the address the unit answered at.
TEST_F(AuditTrailPagesTest, TheBatchPageChecksTheTrailFirstAndRecordsEachPass) {
    const QString file = Folder("sample.cfg");
    ASSERT_TRUE(QFile::copy(TestPaths::Source("tools/sim/samples/PT-300.cfg"), file));
    UserPrompts::SetNextFileName(file);
    Child<QToolButton>(*window->FeaturesBar(), "ButtonBatch").click();
    Settle();
    UserPrompts::TakeShown();

    SetInterface("AUDIT", Folder("no-such-folder/audit.csv"));
    simulator.Device().ClearFrames();
    PressWrite();
    const QStringList messages = UserPrompts::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(GetString(TextId::AuditNotWritable)
                                           .section("[VALUE]", 0, 0)
                                           .replace("[PARAM]", Folder("no-such-folder/audit.csv"))))
        << messages[0].toStdString();
    EXPECT_EQ(UserPrompts::UnansweredCount(), 0) << "no address was asked for";
    EXPECT_EQ(simulator.Device().FrameCount(), 0u);

    SetInterface("AUDIT", "audit.csv");
    UserPrompts::SetNextDialogHandler([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "EditInput").setText("12");
        Child<QPushButton>(dialog, "ButtonPositive").click();
    });
    UserPrompts::SetNextAnswer(false);
    PressWrite();
    EXPECT_EQ(simulator.Device().Register(AddressRegister), 12);
    const QList<QStringList> lines = Lines();
    ASSERT_GE(lines.size(), 8);
    QStringList registers;
    for (const QStringList& line : lines) {
        registers << line[7];
        EXPECT_EQ(line[4], "1") << line.join(',').toStdString();
        EXPECT_EQ(line.value(12), "done") << line.join(',').toStdString();
        // The password was read for its check, but is never shown.
        const QString old = line[7] == "PASSWORD" ? "********" : "";
        EXPECT_EQ(line[8] + line[9], old) << line.join(',').toStdString();
    }
    EXPECT_EQ(registers.count("SLAVE_ADDRESS"), 1);
    EXPECT_EQ(registers.removeDuplicates(), 0) << "each register once";
    EXPECT_EQ(lines.back().mid(7, 5), QStringList({"SLAVE_ADDRESS", "", "", "12", "12"}));
}

} // namespace
