// What the link does with the line as the user set it: a device slower than TIMEOUT, and an
// echo setting that the line contradicts. Against brevlo-sim, through brevlo-cli.
#include "CliSimulatorFixture.h"
#include "TestPaths.h"
#include "foundation/TextId.h"

#include <QMap>
#include <QRegularExpression>

namespace {

class CliLineSettingsTest : public CliSimulatorFixture {
protected:
    // brevlo-cli at 115200 bit/s with standard error mixed into the output.
    Run CliWithErrors(const QStringList& arguments, const QString& timeoutMs) {
        ChildProcess cli(
            "/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" 2>&1", TestPaths::Bin("brevlo-cli")} +
                           arguments +
                           QStringList{"--port", link, "--baud", "115200", "--parity", "none",
                                       "--stop-bits", "2", "--timeout", timeoutMs});
        Run run;
        run.output = cli.ReadAll();
        run.status = cli.Wait();
        return run;
    }

    static QStringList Lines(const QString& output) {
        return output.split('\n', Qt::SkipEmptyParts);
    }
};

const QStringList Registers = {"read", "DAMPING", "SERIAL_NUMBER", "RANGE_LOW", "RANGE_HIGH"};

// What the log says was read, register by register: "Reading parameter X" then "Value read: N".
QList<QPair<QString, QString>> ValuesRead(const QString& output) {
    static const QRegularExpression reading("Reading parameter (\\S+)");
    static const QRegularExpression value("Value read: (-?[0-9]+)");
    QList<QPair<QString, QString>> values;
    QString parameter;
    for (const QString& line : output.split('\n')) {
        if (const auto match = reading.match(line); match.hasMatch())
            parameter = match.captured(1);
        else if (const auto read = value.match(line); read.hasMatch() && !parameter.isEmpty())
            values.append({parameter, read.captured(1)});
    }
    return values;
}

// A device answering 130 to 250 ms after each request at TIMEOUT=100 is read right; the log
// names how late it was. The simulator takes one request at a time, so the late answers to a
// request's attempts queue up behind each other: slower devices may fail, but no register is
// ever given another's value (the identification registers, read first, all differ).
TEST_F(CliLineSettingsTest, ASlowDeviceIsReadRightOrNotAtAll) {
    StartSimulator({"--pace"});
    const Run clean = CliWithErrors(Registers + QStringList{"--log"}, "300");
    ASSERT_EQ(clean.status, 0) << clean.output.toStdString();
    const auto cleanValues = ValuesRead(clean.output);
    QMap<QString, QString> truth;
    for (const auto& [parameter, value] : cleanValues)
        truth[parameter] = value;
    ASSERT_GE(truth.size(), 3);
    QStringList cleanTexts;
    for (const QString& line : Lines(clean.output))
        if (line.contains('\t'))
            cleanTexts << line;
    simulator.reset();

    const struct {
        int delayMs;
        bool read;
    } cases[] = {{130, true}, {180, true}, {250, true}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs);
        StartSimulator({"--pace", "--delay", QString::number(c.delayMs)});
        const Run slow = CliWithErrors(Registers + QStringList{"--log"}, "100");
        for (const auto& [parameter, value] : ValuesRead(slow.output))
            EXPECT_EQ(value, truth.value(parameter)) << parameter.toStdString() << "\n"
                                                     << slow.output.toStdString();
        QStringList texts;
        for (const QString& line : Lines(slow.output))
            if (line.contains('\t'))
                texts << line;
        if (c.read || slow.status == 0) {
            EXPECT_EQ(slow.status, 0) << slow.output.toStdString();
            EXPECT_EQ(texts, cleanTexts) << slow.output.toStdString();
            EXPECT_TRUE(slow.output.contains(
                QRegularExpression("slave 1 answered after [0-9]+ ms; TIMEOUT is 100 ms")))
                << slow.output.toStdString();
        }
        simulator.reset();
    }
}

// A forced echo setting that the line contradicts fails with the setting named; one that fits
// (or Auto) reads as on a clean line. Off on an echoing line used to pass a refused write off
// as written, the echo taken for its answer.
TEST_F(CliLineSettingsTest, AnEchoSettingTheLineContradictsIsReported) {
    StartSimulator({"--pace"});
    const Run clean = CliWithErrors(Registers, "300");
    ASSERT_EQ(clean.status, 0) << clean.output.toStdString();
    simulator.reset();

    const QString echoedButOff = TextId::English(TextId::EchoSeenThoughSetOff);
    const QString silentButOn = TextId::English(TextId::NoEchoThoughSetOn);
    const struct {
        bool lineEchoes;
        QString setting;
        QString reason; // empty: reads as on a clean line
    } cases[] = {
        {false, "auto", ""}, {false, "off", ""}, {false, "on", silentButOn},
        {true, "auto", ""},  {true, "on", ""},   {true, "off", echoedButOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.lineEchoes ? "echoing line, --echo " : "plain line, --echo ") +
                     c.setting.toStdString());
        QStringList faults{"--pace", "--refuse-writes", "4"};
        if (c.lineEchoes)
            faults << "--echo"
                   << "--turnaround"
                   << "3";
        StartSimulator(faults);
        const Run read = CliWithErrors(Registers + QStringList{"--echo", c.setting}, "300");
        const Run write = CliWithErrors({"write", "DAMPING=7.0", "--echo", c.setting}, "300");
        EXPECT_NE(write.status, 0) << write.output.toStdString();
        if (c.reason.isEmpty()) {
            EXPECT_EQ(read.status, 0) << read.output.toStdString();
            EXPECT_EQ(read.output, clean.output);
            EXPECT_TRUE(write.output.contains("exception code 4")) << write.output.toStdString();
        } else {
            EXPECT_NE(read.status, 0);
            EXPECT_TRUE(read.output.contains(c.reason)) << read.output.toStdString();
            EXPECT_TRUE(write.output.contains(c.reason)) << write.output.toStdString();
        }
        simulator.reset();
    }
}

} // namespace

namespace {

// A scan that hears a device it cannot identify says why, instead of calling it an unknown
// model: here the echo setting that the line contradicts.
TEST_F(CliLineSettingsTest, AScanSaysWhyADeviceItHeardWasNotIdentified) {
    StartSimulator({"--slave", "37"});
    const QStringList scan = {"scan", "--rates",     "115200", "--parities",
                              "none", "--addresses", "36-38"};
    const Run plain = CliWithErrors(scan, "300");
    EXPECT_EQ(plain.status, 0) << plain.output.toStdString();
    EXPECT_TRUE(plain.output.contains("address 37\t115200 8N2\tPT-300\t"))
        << plain.output.toStdString();
    const Run forced = CliWithErrors(scan + QStringList{"--echo", "on"}, "300");
    EXPECT_TRUE(forced.output.contains(QString("address 37\t115200 8N2\tnot identified: ")))
        << forced.output.toStdString();
    EXPECT_TRUE(forced.output.contains(TextId::English(TextId::NoEchoThoughSetOn)))
        << forced.output.toStdString();
}

} // namespace
