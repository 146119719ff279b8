// brevlo-cli watch against brevlo-sim: a short real run on the grid whose CSV Python reads with
// the right numbers under a German locale, a device that stops answering, and kills at any
// point that leave only whole rows.
#include "CliSimulatorFixture.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QFile>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fields of one CSV line by RFC 4180; nothing when its quotes do not close.
std::optional<QStringList> CsvFields(const QString& line) {
    QStringList fields{QString()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.last() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.last() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    return fields;
}

class CliWatchTest : public CliSimulatorFixture {
protected:
    [[nodiscard]] QStringList LineOptions() const {
        return {"--port", link,          "--baud", "115200",    "--parity",
                "none",   "--stop-bits", "2",      "--timeout", "100"};
    }
};

// Ten ticks of 100 ms while the pressure ramps: every row lies in its own slot of the grid,
// Python's csv module reads the file, and each number is the one the table printed, although
// the table (under LC_ALL=de_DE.UTF-8) writes it with a decimal comma.
TEST_F(CliWatchTest, AShortRunRecordsTheGridWithNumbersPythonReadsUnderAGermanLocale) {
    StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg"), "--wave",
                    "32=ramp:1:-200:800"});
    const QString csv = folder.filePath("run.csv");
    const QByteArray oldLocale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    const Run run = Cli(QStringList{"watch", "--interval", "100", "--samples", "10", "--csv", csv});
    ChildProcess python(
        "/usr/bin/python3",
        {"-c",
         "import csv, sys\n"
         "rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
         "for r in rows:\n"
         "    p = r['PRESSURE']\n"
         "    print(r['elapsed_ms'], repr(float(p)) if p else '-', r['STATUS_FLAGS'] or '-',\n"
         "          r['SENSOR_TEMPERATURE [°C]'] and repr(float(r['SENSOR_TEMPERATURE [°C]'])))\n",
         csv});
    const QString parsed = python.ReadAll();
    const int pythonStatus = python.Wait();
    if (oldLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", oldLocale);
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    ASSERT_EQ(pythonStatus, 0) << parsed.toStdString();

    QStringList table = run.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(table.size(), 11) << run.output.toStdString();
    EXPECT_EQ(table.takeFirst(),
              "time_utc\tPRESSURE\tSENSOR_TEMPERATURE [°C]\tSTATUS_FLAGS\tstatus");
    const QStringList rows = parsed.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 10) << parsed.toStdString();
    int commas = 0;
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(table[n].toStdString() + " | " + rows[n].toStdString());
        const QStringList shown = table[n].split('\t');
        const QStringList read = rows[n].split(' ');
        ASSERT_EQ(read.size(), 4);
        const qint64 elapsed = read[0].toLongLong();
        EXPECT_GE(elapsed, n * 100);
        EXPECT_LT(elapsed, (n + 1) * 100);
        if (shown[1] == "-") {
            EXPECT_EQ(read[1], "-");
            continue;
        }
        commas += shown[1].contains(',') ? 1 : 0;
        EXPECT_EQ(QString(shown[1]).replace(',', '.').toDouble(), read[1].toDouble());
        EXPECT_EQ(shown[3], read[2]) << "binary digits stay a text";
        EXPECT_EQ(QString(shown[2]).remove(" °C").replace(',', '.').toDouble(), read[3].toDouble());
    }
    EXPECT_GT(commas, 0) << "the table followed the German locale";
    const QByteArray facts = TestFiles::Read(csv + ".ini");
    EXPECT_TRUE(facts.contains("MODEL=PT-300\n")) << facts.constData();
    EXPECT_TRUE(facts.contains("INTERVAL_MS=100\n"));
    EXPECT_TRUE(facts.contains("TICKS=10\n"));
}

// The device stops answering after the search: each tick is a row of empty cells with the
// reason, the summary counts them, and with no tick that gave a value the status is 1.
TEST_F(CliWatchTest, EveryTickFailedGivesRowsWithReasonsAndStatusOne) {
    StartSimulator({"--stop-after", "12"});
    const QString csv = folder.filePath("silent.csv");
    const Run run = Cli(QStringList{"watch", "--interval", "1000", "--samples", "3", "--csv", csv} +
                            LineOptions(),
                        false);
    EXPECT_EQ(run.status, 1) << run.output.toStdString();
    const QList<QByteArray> lines = TestFiles::Read(csv).split('\n');
    ASSERT_EQ(lines.size(), 5) << TestFiles::Read(csv).constData();
    EXPECT_TRUE(lines[1].contains("slave 1")) << "the first tick gives the line's reason";
    for (int row = 1; row <= 3; ++row) {
        const auto fields = CsvFields(QString::fromUtf8(lines[row]));
        ASSERT_TRUE(fields);
        ASSERT_EQ(fields->size(), 6);
        EXPECT_EQ((*fields)[2] + (*fields)[3] + (*fields)[4], "") << lines[row].constData();
        EXPECT_FALSE((*fields)[5].isEmpty()) << lines[row].constData();
    }
}

TEST_F(CliWatchTest, APortThatCannotBeOpenedGivesStatusTwo) {
    link = folder.filePath("no-such-port");
    const Run run = Cli({"watch", "--samples", "1"});
    EXPECT_EQ(run.status, 2) << run.output.toStdString();
}

// SIGKILL 50 times at different points of a fast watch: whatever the point, the file holds
// its header and whole rows of six fields, each ending in its line feed. Each run waits until
// the file holds a number of rows of its own (0 to 4), so the kills fall before, between and in
// the middle of rows however fast the machine is.
TEST_F(CliWatchTest, KilledAtAnyPointTheRecordingHoldsOnlyWholeRows) {
    StartSimulator({"--values", TestPaths::Source("tools/sim/samples/PT-300.cfg")});
    const QByteArray program = QFile::encodeName(TestPaths::Bin("brevlo-cli"));
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        const QString csv = folder.filePath(QStringLiteral("kill%1.csv").arg(run));
        QList<QByteArray> arguments{program, "watch", "--interval",
                                    "0",     "--csv", QFile::encodeName(csv)};
        for (const QString& option : LineOptions())
            arguments << QFile::encodeName(option);
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        const int rowsWanted = run % 5;
        const auto lineFeeds = [&] { return TestFiles::Read(csv).count('\n'); };
        for (int wait = 0; wait < 4000 && lineFeeds() < 1 + rowsWanted; ++wait)
            QThread::msleep(5);
        QThread::usleep(static_cast<unsigned long>((run % 7) * 300));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the watch ended before the kill";

        const QByteArray content = TestFiles::Read(csv);
        ASSERT_FALSE(content.isEmpty()) << "the recording never began";
        ASSERT_TRUE(content.endsWith('\n')) << content.right(80).constData();
        const QList<QByteArray> lines = content.chopped(1).split('\n');
        EXPECT_TRUE(lines.first().startsWith("time_utc,elapsed_ms,PRESSURE,"));
        EXPECT_GE(lines.size() - 1, rowsWanted) << "rows written before the kill were lost";
        for (const QByteArray& line : lines) {
            const auto fields = CsvFields(QString::fromUtf8(line));
            ASSERT_TRUE(fields) << line.constData();
            ASSERT_EQ(fields->size(), 6) << line.constData();
        }
    }
}

} // namespace
