/*
 * These tests work out where the audit trail file lives, from default.ini in the application
 * folder, and check the format of a single CSV record. A relative AUDIT name resolves against that
 * folder, and an empty key or a key in another section falls back to audit.csv.
 */
#include "records/AuditTrail.h"

#include "TestFiles.h"
#include "foundation/ApplicationFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AuditTrailTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Points the application folder at the temporary folder, so the default.ini written by each
    // case is the one that is read.
    void SetUp() override { ApplicationFolder::SetOverride(folder.path()); }
    void TearDown() override { ApplicationFolder::SetOverride(QString()); }
};

// Beside default.ini unless AUDIT names another file; a relative name counts from there.
TEST_F(AuditTrailTest, TheTrailLivesBesideTheSettingsUnlessAuditMovesIt) {
    const QString here = QDir(folder.path()).absolutePath();
    // With no default.ini present, the trail is audit.csv in the application folder.
    EXPECT_EQ(AuditTrail::Path(), here + "/audit.csv");
    const struct {
        QByteArray ini;
        QString expected;
    } cases[] = {
        {"[INTERFACE]\nAUDIT=/var/log/brevlo/audit.csv\n", "/var/log/brevlo/audit.csv"},
        {"[INTERFACE]\nAUDIT=records/audit.csv\n", here + "/records/audit.csv"},
        {"[INTERFACE]\nAUDIT=../shared.csv\n", QDir::cleanPath(here + "/../shared.csv")},
        {"[INTERFACE]\nAUDIT=\n", here + "/audit.csv"},
        {"[COMMUNICATION]\nAUDIT=elsewhere.csv\n", here + "/audit.csv"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.ini.toStdString());
        // Each case overwrites default.ini, so no setting carries over from the case before.
        TestFiles::Write(folder.filePath("default.ini"), item.ini);
        EXPECT_EQ(AuditTrail::Path(), item.expected);
    }
}

// One record per line whatever the texts hold: commas and quotes are quoted, line breaks
// become blanks; the time is UTC with milliseconds.
TEST_F(AuditTrailTest, ALineIsOneRecordWhateverItsTextsHold) {
    AuditTrail::Entry entry;
    // With an offset of +3600 s, the local time 10:14:05.318 is written as 09:14:05.318Z.
    entry.time = QDateTime(QDate(2026, 3, 2), QTime(10, 14, 5, 318), Qt::OffsetFromUTC, 3600);
    entry.port = "/dev/ttyUSB0";
    entry.slave = 7;
    entry.model = "PT-300, \"rev B\"";
    entry.serial = "SN 1\nSN 2";
    entry.identifier = "DAMPING";
    entry.oldText = "2.0 s";
    entry.oldRaw = "20";
    entry.newText = "3.5 s";
    entry.newRaw = "35";
    entry.outcome = AuditTrail::Outcome::Refused;
    entry.exceptionCode = 3;
    // The user name follows the time. The model is quoted because it holds a comma, its quotes are
    // doubled, and the serial's line break becomes a blank.
    const QString line = AuditTrail::Line(entry, "J. Weber");
    EXPECT_FALSE(line.contains('\n') || line.contains('\r'));
    EXPECT_TRUE(line.startsWith("2026-03-02T09:14:05.318Z,J. Weber,")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(",/dev/ttyUSB0,7,\"PT-300, \"\"rev B\"\"\",SN 1 SN 2,DAMPING,2.0 "
                              "s,20,3.5 s,35,refused with exception 3"))
        << line.toStdString();
    // Twelve commas mean thirteen columns, matching the fields of Line.
    EXPECT_EQ(AuditTrail::Header().count(','), 12);
}

} // namespace
