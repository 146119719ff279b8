#include "records/LineAppender.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class LineAppenderTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString path = folder.filePath("unit.record.csv");
    const QByteArray header = "a,b,c\n";

    // A unit's block: three rows of three fields, each row naming its unit.
    static QByteArray Block(int unit) {
        QByteArray rows;
        for (int row = 1; row <= 3; ++row)
            rows += QByteArray::number(unit) + ",row " + QByteArray::number(row) + ",value\n";
        return rows;
    }
};

TEST_F(LineAppenderTest, TheHeaderGoesOnlyIntoANewOrEmptyFile) {
    ASSERT_TRUE(LineAppender::Append(path, Block(1), header).ok);
    ASSERT_TRUE(LineAppender::Append(path, Block(2), header).ok);
    EXPECT_EQ(TestFiles::Read(path), header + Block(1) + Block(2));

    TestFiles::Write(path, "");
    ASSERT_TRUE(LineAppender::Append(path, "1,x,y", header).ok) << "a last line feed is added";
    EXPECT_EQ(TestFiles::Read(path), header + "1,x,y\n");
}

// A file another program left without its last line feed: the next block starts on a line of
// its own instead of continuing that line.
TEST_F(LineAppenderTest, ABlockNeverContinuesAnUnfinishedLastLine) {
    TestFiles::Write(path, header + "0,cut");
    ASSERT_TRUE(LineAppender::Append(path, Block(1), header).ok);
    EXPECT_EQ(TestFiles::Read(path), header + "0,cut\n" + Block(1));
}

// On a full disk a block that does not fit is taken back whole, wherever the disk filled up:
// before its first byte, inside a row, on a row's boundary or one byte before its end. The
// reason is the system's, and the next block after room was made stands on lines of its own.
TEST_F(LineAppenderTest, ABlockThatDoesNotFitLeavesTheFileAsItWas) {
    const QByteArray before = header + Block(1);
    const qsizetype room[] = {0, 5, 20, Block(2).size() - 1};
    for (const qsizetype free : room) {
        SCOPED_TRACE(free);
        TestFiles::Write(path, before);
        LineAppender::Result outcome;
        {
            const FileSizeLimit limit(rlim_t(before.size() + free));
            ASSERT_TRUE(limit.Active());
            outcome = LineAppender::Append(path, Block(2), header);
        }
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(TestFiles::Read(path).toStdString(), before.toStdString());

        ASSERT_TRUE(LineAppender::Append(path, Block(3), header).ok);
        EXPECT_EQ(TestFiles::Read(path).toStdString(), (before + Block(3)).toStdString());
    }
}

TEST_F(LineAppenderTest, WhatIsNoFileToAppendToIsRefusedWithItsReason) {
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {folder.path(), QString::fromLocal8Bit(std::strerror(EISDIR))},
        {folder.filePath("missing/unit.record.csv"), QString::fromLocal8Bit(std::strerror(ENOENT))},
    };
    for (const auto& [target, reason] : cases) {
        const LineAppender::Result outcome = LineAppender::Append(target, Block(1), header);
        EXPECT_FALSE(outcome.ok) << target.toStdString();
        EXPECT_EQ(outcome.error, reason) << target.toStdString();
    }
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const LineAppender::Result outcome = LineAppender::Append(pipe, Block(1), header);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "not a regular file");
}

} // namespace
