// The sampler against the shipped PT-300 on a scripted line, on a clock of the test's own: the
// grid, the gaps, a device that falls silent and comes back, and what each cell holds.
#include "monitoring/Sampler.h"
#include "../communication/ControllerFixture.h"
#include "TestFiles.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/TextId.h"
#include "monitoring/Recording.h"
#include "monitoring/TrendData.h"
#include "sim/DeviceModel.h"

#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>

namespace {

using Monitoring::Clock;
using Monitoring::Sample;

constexpr uint16_t PressureAddress = 32;
constexpr uint16_t TemperatureAddress = 33;
constexpr uint16_t StatusAddress = 34;

QDateTime Start() {
    return QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.000Z"), Qt::ISODateWithMs);
}

class SamplerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        const Device pt300 = Cdevicedescriptioncontroller::ReadDescriptionFile(
            TestPaths::Bin("descriptors/PT-300.dsx"));
        Cconfigurationcontroller::SetCurrentDevice(pt300);
        QString error;
        ASSERT_TRUE(DeviceModel::Load(device, pt300, QString(), {}, &error)) << error.toStdString();
        device.SetSlaveAddress(5);
        device.SetRegister(21, 1); // DECIMALS: one decimal place
        // The dynamic registers follow the test, not the time.
        for (const uint16_t address : {PressureAddress, TemperatureAddress, StatusAddress})
            device.SetMovingRegister(
                address, [this, address](Clock::duration) { return words[address].load(); });
        words[PressureAddress] = 253;
        words[TemperatureAddress] = 652;
        words[StatusAddress] = 5;
        // Each request costs the test clock some time, as the line would.
        const auto answer = line->responder;
        line->responder = [this, answer](const Bytes& request) -> std::optional<Bytes> {
            now += requestCost;
            if (silent)
                return std::nullopt;
            return answer(request);
        };
        time.now = [this] { return now; };
        time.utcNow = [] { return Start(); };
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ControllerTest::TearDown();
    }

    // Runs ticks on the test clock: a sleep jumps to the time asked for.
    std::vector<Sample> RunTicks(Monitoring::Sampler& sampler, qint64 count,
                                 const std::function<void(const Sample&)>& each = {}) {
        std::vector<Sample> samples;
        sampler.SetTickHandler([&](const Sample& sample) {
            samples.push_back(sample);
            if (each)
                each(sample);
        });
        Monitoring::Run(
            sampler, {count, std::nullopt}, [] { return false; },
            [this](Clock::time_point due) { now = std::max(now, due); });
        return samples;
    }

    static RegisterIdentifications Registers(std::initializer_list<const char*> names) {
        RegisterIdentifications list;
        for (const char* name : names)
            list.emplace_back(QString::fromLatin1(name));
        return list;
    }

    Clock::time_point now{std::chrono::hours(1)};
    std::chrono::milliseconds requestCost{0};
    bool silent = false;
    std::map<uint16_t, std::atomic<uint16_t>> words;
    Monitoring::SamplerTime time;
    QTemporaryDir folder;
};

// Over 1,000 ticks of 250 ms, each read taking 3 x 37 ms of it and one in a hundred taking
// 3 x 250 ms: every row of the file lies exactly on the grid (no drift), and the two slots the
// long read took from the ticks after it are gaps with their reason, not missing rows.
TEST_F(SamplerTest, TheGridHoldsOverAThousandTicksAsTheFileShows) {
    const QString path = folder.filePath("grid.csv");
    const RegisterIdentifications list =
        Registers({"PRESSURE", "SENSOR_TEMPERATURE", "STATUS_FLAGS"});
    Monitoring::Sampler sampler(list, 250, time);
    Monitoring::Recording recording(path);
    ASSERT_TRUE(recording.Open(list)) << recording.Error().toStdString();
    RunTicks(sampler, 1000, [&](const Sample& sample) {
        ASSERT_TRUE(recording.Append(sample));
        requestCost = sample.tick % 100 == 49 ? std::chrono::milliseconds(250)
                                              : std::chrono::milliseconds(37);
    });
    ASSERT_TRUE(recording.Close());

    const QList<QByteArray> lines = TestFiles::Read(path).split('\n');
    ASSERT_EQ(lines.size(), 1002) << "header, 1,000 rows, nothing after the last line feed";
    EXPECT_EQ(lines.first(),
              "time_utc,elapsed_ms,PRESSURE,SENSOR_TEMPERATURE [°C],STATUS_FLAGS,status");
    EXPECT_TRUE(lines.last().isEmpty());
    const QDateTime start = Start();
    int gaps = 0;
    for (int n = 0; n < 1000; ++n) {
        const QList<QByteArray> fields = lines[n + 1].split(',');
        ASSERT_EQ(fields.size(), 6) << lines[n + 1].constData();
        const qint64 elapsed = fields[1].toLongLong();
        ASSERT_EQ(elapsed, qint64(n) * 250) << "row " << n;
        EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODateWithMs),
                  start.addMSecs(elapsed));
        const bool gap = n % 100 == 51 || n % 100 == 52;
        if (gap) {
            ++gaps;
            EXPECT_EQ(fields[2] + fields[3] + fields[4], "") << "row " << n;
            EXPECT_EQ(fields[5], '"' + S(TextId::SampleTickLate).toUtf8() + '"');
        } else {
            EXPECT_EQ(fields[2], "25.3") << "row " << n;
            EXPECT_EQ(fields[5], "") << "row " << n;
        }
    }
    EXPECT_EQ(gaps, 20);
    EXPECT_EQ(sampler.Totals().ticks, 1000);
    EXPECT_EQ(sampler.Totals().gaps, 20);
    EXPECT_EQ(sampler.Totals().failedReads, 0);
}

// Ticks 3 to 5 meet a silent device: no value in any cell (never 0, never the value before),
// the reason in each; from tick 6 the values are back. The non-dynamic register read once
// keeps its value.
TEST_F(SamplerTest, ADeviceThatFallsSilentGivesEmptyCellsWithTheReasonAndValuesWhenItReturns) {
    const RegisterIdentifications list = Registers({"PRESSURE", "STATUS_FLAGS", "OUTPUT_MODE"});
    Monitoring::Sampler sampler(list, 1000, time);
    words[PressureAddress] = 250;
    const std::vector<Sample> samples = RunTicks(sampler, 9, [&](const Sample& sample) {
        silent = sample.tick >= 2 && sample.tick < 5;
        words[PressureAddress] = static_cast<uint16_t>(250 + sample.tick + 1);
    });
    ASSERT_EQ(samples.size(), 9u);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.tick);
        EXPECT_FALSE(sample.gap);
        EXPECT_EQ(sample.elapsedMs, sample.tick * 1000);
        const bool quiet = sample.tick >= 3 && sample.tick <= 5;
        if (quiet) {
            EXPECT_EQ(sample.cells[0].text, "");
            EXPECT_FALSE(sample.cells[0].number);
            EXPECT_FALSE(sample.cells[0].failure.isEmpty());
            EXPECT_EQ(sample.cells[1].text, "");
            ASSERT_EQ(sample.Reasons().size(), 1) << sample.Reasons().join('|').toStdString();
            EXPECT_TRUE(sample.Reasons().first().contains("5")) << "names the slave";
        } else {
            EXPECT_EQ(sample.cells[0].number, (250 + sample.tick) / 10.0);
            EXPECT_EQ(sample.cells[1].text, "0000000000000101");
            EXPECT_TRUE(sample.Reasons().isEmpty());
        }
        EXPECT_EQ(sample.cells[2].text, "4-20 mA") << "read once, kept";
    }
    EXPECT_EQ(sampler.Totals().failedReads, 6);
    EXPECT_EQ(sampler.Totals().ticksWithValues, 9);
}

// A register the device refuses (exception 2) fails alone; the others of the tick have values.
TEST_F(SamplerTest, ARefusedRegisterFailsAloneAndTheOthersAreRead) {
    std::set<uint16_t> addresses;
    for (uint16_t address = 0; address < 400; ++address)
        if (address != StatusAddress)
            addresses.insert(address);
    device.SetAddresses(addresses);
    Monitoring::Sampler sampler(Registers({"PRESSURE", "STATUS_FLAGS", "SENSOR_TEMPERATURE"}), 500,
                                time);
    const std::vector<Sample> samples = RunTicks(sampler, 2);
    for (const Sample& sample : samples) {
        EXPECT_EQ(sample.cells[0].text, "25.3");
        EXPECT_EQ(sample.cells[1].text, "");
        EXPECT_FALSE(sample.cells[1].failure.isEmpty());
        EXPECT_EQ(sample.cells[2].text, "25.2 °C");
        EXPECT_EQ(sample.Reasons(), QStringList{sample.cells[1].failure});
    }
}

// The number is what the text stands for, whatever the locale's separator; enumerations and
// binary digits have a text and no number. The CSV writes the number with a point.
TEST_F(SamplerTest, EachCellHoldsTheNumberItsTextStandsFor) {
    const struct {
        const char* identifier;
        uint16_t word;
        const char* text;
        std::optional<double> number;
        const char* csv;
    } cases[] = {
        {"PRESSURE", 253, "25,3", 25.3, "25.3"},
        {"PRESSURE", 0xFFFB, "-0,5", -0.5, "-0.5"},
        {"SENSOR_TEMPERATURE", 652, "25,2 °C", 25.2, "25.2"},
        {"SENSOR_TEMPERATURE", 100, "-30,0 °C", -30.0, "-30"},
        {"STATUS_FLAGS", 5, "0000000000000101", std::nullopt, "\"0000000000000101\""},
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier + std::string(" ") + c.text);
        const uint16_t address = QString(c.identifier) == "PRESSURE" ? PressureAddress
                                 : QString(c.identifier) == "SENSOR_TEMPERATURE"
                                     ? TemperatureAddress
                                     : StatusAddress;
        words[address] = c.word;
        Monitoring::Sampler sampler(Registers({c.identifier}), 100, time);
        const std::vector<Sample> samples = RunTicks(sampler, 1);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].cells[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(samples[0].cells[0].number, c.number);
        EXPECT_EQ(Monitoring::CsvRow(samples[0]).split(',')[2], c.csv);
    }
}

// The port busy with a page operation: the tick is a gap with the reason the window gives.
TEST_F(SamplerTest, ABusyPortMakesTheTickAGapWithItsReason) {
    Monitoring::Sampler sampler(Registers({"PRESSURE"}), 200, time);
    sampler.SetBusyCheck([&]() -> std::optional<QString> {
        if (sampler.NextTick() == 1)
            return S(TextId::SamplePortBusy);
        return std::nullopt;
    });
    const std::vector<Sample> samples = RunTicks(sampler, 3);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples[0].gap);
    EXPECT_TRUE(samples[1].gap);
    EXPECT_EQ(samples[1].Reasons(), QStringList{S(TextId::SamplePortBusy)});
    EXPECT_EQ(samples[1].elapsedMs, 200);
    EXPECT_EQ(samples[2].cells[0].text, "25.3");
    EXPECT_EQ(line->written.size(), 3u) << "DECIMALS once, PRESSURE twice: nothing in the gap";
}

// The trend takes the numbers of a sampler's ticks: the registers with a number are its
// series (the status bit field is none), a silent device leaves holes, never zeros, and the
// description's constant limits come in the numbers shown.
TEST_F(SamplerTest, TheTrendTakesEachTicksNumbersAndLeavesHolesWhereReadsFailed) {
    const RegisterIdentifications list =
        Registers({"PRESSURE", "STATUS_FLAGS", "SENSOR_TEMPERATURE"});
    Monitoring::Sampler sampler(list, 1000, time);
    std::vector<size_t> columns;
    Monitoring::TrendData data;
    const std::vector<Sample> samples = RunTicks(sampler, 5, [&](const Sample& sample) {
        if (sample.tick == 0)
            data = Monitoring::TrendData(Monitoring::NumericSeries(list, sample, &columns));
        data.Add(sample, columns);
        silent = sample.tick == 1 || sample.tick == 2;
    });
    ASSERT_EQ(data.Series().size(), 2u);
    EXPECT_EQ(data.Series()[0].identifier, "PRESSURE");
    EXPECT_EQ(data.Series()[1].identifier, "SENSOR_TEMPERATURE");
    EXPECT_EQ(columns, (std::vector<size_t>{0, 2}));
    ASSERT_EQ(data.Ticks(), 5u);
    for (size_t tick = 0; tick < 5; ++tick) {
        SCOPED_TRACE(tick);
        const bool failed = tick == 2 || tick == 3;
        EXPECT_EQ(std::isnan(data.ValueAt(0, tick)), failed);
        if (!failed) {
            EXPECT_EQ(data.ValueAt(0, tick), *samples[tick].cells[0].number);
            EXPECT_EQ(data.ValueAt(1, tick), *samples[tick].cells[2].number);
        }
        EXPECT_EQ(data.TimeAt(tick), samples[tick].elapsedMs);
    }
    EXPECT_EQ(data.ValueAt(0, 0), 25.3) << "DECIMALS 1: the raw 253 is drawn as 25.3";
}

TEST_F(SamplerTest, OnlyConstantLimitsAreDrawnInTheNumbersShown) {
    Cregisterslogiccontroller::SetCachedValue(QStringLiteral("DECIMALS"), 1);
    struct Case {
        const char* identifier;
        std::optional<double> lower;
        std::optional<double> upper;
    };
    for (const Case& c : {Case{"SLAVE_ADDRESS", 1.0, 247.0}, Case{"DAMPING", 0.0, 60.0},
                          // The upper limit names RANGE_HIGH: no line.
                          Case{"RANGE_LOW", -100.0, std::nullopt}}) {
        SCOPED_TRACE(c.identifier);
        const QString id = QString::fromLatin1(c.identifier);
        Cregisterslogiccontroller::SetCachedValue(id, 7);
        EXPECT_EQ(Monitoring::ConstantLimit(id, true), c.lower);
        EXPECT_EQ(Monitoring::ConstantLimit(id, false), c.upper);
        EXPECT_EQ(Cregisterslogiccontroller::GetCachedValue(id), 7) << "the stored value stays";
    }
}

} // namespace
