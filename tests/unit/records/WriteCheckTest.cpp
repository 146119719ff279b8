#include "records/WriteCheck.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Verdict {
    bool ok = false;
    QString reason;
};

// Runs check as a user without privileges. Root may write into any folder whose permission
// bits say no, so there the check runs in a child that has given up root (as "nobody").
Verdict Unprivileged(const std::function<bool(QString*)>& check) {
    Verdict verdict;
    if (::geteuid() != 0) {
        verdict.ok = check(&verdict.reason);
        return verdict;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {false, QStringLiteral("test: no pipe")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        QString reason;
        const bool ok = check(&reason);
        const QByteArray text = reason.toUtf8();
        if (::write(pipeEnds[1], text.constData(), size_t(text.size())) < 0)
            ::_exit(4);
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    verdict.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    verdict.reason = QString::fromUtf8(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        verdict.reason = QStringLiteral("test: the unprivileged child failed");
    return verdict;
}

class WriteCheckTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    [[nodiscard]] QString Path(const QString& name) const { return folder.filePath(name); }
    // The folder's names, to show that a check left nothing behind.
    [[nodiscard]] QStringList Entries(const QString& path) const {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
    }
};

// Each place a report could be asked to go, with what the check says of it.
TEST_F(WriteCheckTest, AFileToAppendToIsCheckedWithoutBeingMadeOrChanged) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    TestFiles::Write(Path("old.csv"), "a,b\n1,2\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    struct Case {
        QString path;
        bool ok;
        QString reason;
    } cases[] = {
        {Path("new.csv"), true, {}},
        {Path("old.csv"), true, {}},
        {Path("missing/new.csv"), false, "the folder " + Path("missing") + " does not exist"},
        {Path("old.csv/new.csv"), false, Path("old.csv") + " is not a folder"},
        {Path("sub"), false, "not a regular file"},
        // Opened for appending, a pipe nobody reads would hold the program or fail later.
        {Path("pipe"), false, "not a regular file"},
        {"/dev/null", false, "not a regular file"},
        {QString(), false, "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString reason;
        EXPECT_EQ(WriteCheck::CanAppend(c.path, &reason), c.ok);
        EXPECT_EQ(reason.toStdString(), c.reason.toStdString());
    }
    EXPECT_EQ(TestFiles::Read(Path("old.csv")), "a,b\n1,2\n");
    EXPECT_EQ(Entries(folder.path()), QStringList({"old.csv", "pipe", "sub"}))
        << "no file made, no probe left";
}

TEST_F(WriteCheckTest, AFolderIsCheckedByAFileMadeAndRemovedInIt) {
    TestFiles::Write(Path("file"), "x");
    QString reason;
    EXPECT_TRUE(WriteCheck::CanWriteInto(folder.path(), &reason)) << reason.toStdString();
    EXPECT_EQ(Entries(folder.path()), QStringList({"file"}));
    EXPECT_FALSE(WriteCheck::CanWriteInto(Path("none"), &reason));
    EXPECT_EQ(reason, "the folder " + Path("none") + " does not exist");
    EXPECT_FALSE(WriteCheck::CanWriteInto(Path("file"), &reason));
    EXPECT_EQ(reason, Path("file") + " is not a folder");
}

// A read-only folder and a read-only file, as a user who is refused by them (root is not:
// there the checks run as "nobody").
TEST_F(WriteCheckTest, AReadOnlyFolderOrFileIsFoundWithTheSystemsReason) {
    const QString readOnly = Path("read-only");
    ASSERT_TRUE(QDir(folder.path()).mkdir("read-only"));
    TestFiles::Write(Path("read-only/old.csv"), "a\n");
    TestFiles::Write(Path("locked.csv"), "a\n");
    // Everyone may look into the folders; nobody may write there.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("read-only/old.csv")).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("locked.csv")).constData(), 0444), 0);

    Verdict verdict =
        Unprivileged([&](QString* r) { return WriteCheck::CanWriteInto(readOnly, r); });
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.reason, "the folder " + readOnly + " cannot be written: Permission denied");
    verdict =
        Unprivileged([&](QString* r) { return WriteCheck::CanAppend(readOnly + "/new.csv", r); });
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.reason, "the folder " + readOnly + " cannot be written: Permission denied");
    verdict =
        Unprivileged([&](QString* r) { return WriteCheck::CanAppend(Path("locked.csv"), r); });
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.reason, "Permission denied");
    // A file that may be written stays appendable in a folder that may not.
    verdict =
        Unprivileged([&](QString* r) { return WriteCheck::CanAppend(readOnly + "/old.csv", r); });
    EXPECT_TRUE(verdict.ok) << verdict.reason.toStdString();
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}

} // namespace
