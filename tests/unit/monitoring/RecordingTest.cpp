// The CSV recording alone: quoting, and a full disk that ends it with whole rows kept.
#include "monitoring/Recording.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Monitoring::Cell;
using Monitoring::Sample;

Sample Row(qint64 tick, std::vector<Cell> cells) {
    Sample sample;
    sample.tick = tick;
    sample.elapsedMs = tick * 100;
    sample.timeUtc =
        QDateTime::fromString(QStringLiteral("2026-03-01T23:59:59.950Z"), Qt::ISODateWithMs)
            .addMSecs(sample.elapsedMs);
    sample.cells = std::move(cells);
    return sample;
}

// Numbers plain with a point, texts quoted with their quotes doubled, an empty cell for no
// value, the reasons quoted in the status column.
TEST(RecordingTest, RowsFollowRfc4180) {
    const struct {
        Sample sample;
        QByteArray row;
    } cases[] = {
        {Row(0, {Cell{"25,3 bar", 25.3, {}}, Cell{"4-20 mA", std::nullopt, {}}}),
         "2026-03-01T23:59:59.950Z,0,25.3,\"4-20 mA\",\n"},
        {Row(1, {Cell{"-1 234,5", -1234.5, {}}, Cell{"say \"hi\", then\nnothing", {}, {}}}),
         "2026-03-02T00:00:00.050Z,100,-1234.5,\"say \"\"hi\"\", then\nnothing\",\n"},
        {Row(2, {Cell{{}, {}, "no answer, slave 1"}, Cell{{}, {}, "no answer, slave 1"}}),
         "2026-03-02T00:00:00.150Z,200,,,\"no answer, slave 1\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Monitoring::CsvRow(c.sample), c.row);
}

// A disk that fills up in the middle of a row: the recording ends, its message names the file
// and the system's reason, and the file holds the header and whole rows only.
TEST(RecordingTest, AFullDiskEndsTheRecordingAndKeepsWholeRows) {
    ResetProcessStateForTests();
    ApplicationFolder::SetOverride(TestPaths::Bin());
    Ctranslationcontroller::LoadLanguageFiles();
    QTemporaryDir folder;
    const QString path = folder.filePath("full.csv");
    Monitoring::Recording recording(path);
    RegisterIdentifications registers;
    registers.emplace_back(QStringLiteral("A"));
    registers.emplace_back(QStringLiteral("B"));
    bool ended = false;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Active());
        ASSERT_TRUE(recording.Open(registers));
        for (qint64 tick = 0; tick < 100 && !ended; ++tick)
            ended = !recording.Append(Row(tick, {Cell{"1", 1.0 + tick, {}}, Cell{"x", {}, {}}}));
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(recording.IsOpen());
    EXPECT_TRUE(recording.Error().contains(path)) << recording.Error().toStdString();
    EXPECT_TRUE(recording.Error().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << recording.Error().toStdString();
    const QByteArray content = TestFiles::Read(path);
    EXPECT_LE(content.size(), 1000);
    ASSERT_TRUE(content.endsWith('\n'));
    const QList<QByteArray> lines = content.chopped(1).split('\n');
    EXPECT_EQ(lines.size(), recording.Rows() + 1);
    for (const QByteArray& line : lines)
        EXPECT_EQ(line.count(','), 4) << line.constData();
    ApplicationFolder::SetOverride(QString());
    ResetProcessStateForTests();
}

} // namespace
