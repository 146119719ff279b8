// bench-watch: `brevlo-cli watch --interval 0` of the PT-300's monitoring list (three
// single-register reads a tick) against brevlo-sim paced at the line's rate, in samples per
// second, beside our link doing the same three reads in a loop on the same simulator in the
// same run (what bench-link measures), and as a share of the line's limit. Prints figures; not
// a timed test.
//
// Usage: bench-watch [SAMPLES]   (default 300)

#include "communication/Modbus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

const uint16_t Monitored[] = {32, 33, 34}; // PRESSURE, SENSOR_TEMPERATURE, STATUS_FLAGS

QString Bin(const QString& name) {
    return QCoreApplication::applicationDirPath() + '/' + name;
}

// Samples per second of the watch, from the elapsed times of its first and last rows, so that
// the identification before the first tick is not counted.
double WatchRate(const QString& port, int rate, int samples, const QString& csv) {
    QProcess watch;
    watch.start(Bin("brevlo-cli"),
                {"watch", "--interval", "0", "--samples", QString::number(samples), "--csv", csv,
                 "--port", port, "--baud", QString::number(rate), "--parity", "none", "--stop-bits",
                 "1", "--timeout", "300"});
    if (!watch.waitForFinished(600000) || watch.exitCode() != 0) {
        std::fprintf(stderr, "bench-watch: watch failed: %s\n",
                     watch.readAllStandardError().constData());
        return 0;
    }
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    if (lines.size() < 3)
        return 0;
    const qint64 first = lines[1].split(',')[1].toLongLong();
    const qint64 last = lines.last().split(',')[1].toLongLong();
    return last > first ? (lines.size() - 2) * 1000.0 / double(last - first) : 0;
}

double LinkRate(const QString& port, int baudIndex, int samples, int* failures) {
    ModbusRTUPort link;
    if (link.Open(port, baudIndex, 3, 2, 0, 300) != ModbusRTUPort::OpenOutcome::Opened) {
        *failures += samples;
        return 0;
    }
    const auto start = Clock::now();
    for (int n = 0; n < samples; ++n)
        for (const uint16_t address : Monitored) {
            uint16_t value = 0;
            if (link.Request(1, 3, address, 1, &value) != ModbusRTUPort::Outcome::Done)
                ++*failures;
        }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    (void)link.Close();
    return samples / seconds;
}

bool Measure(int rate, int baudIndex, int samples) {
    QTemporaryDir folder;
    const QString port = folder.filePath("ttySIM");
    QProcess simulator;
    simulator.start(Bin("brevlo-sim"),
                    {"--description", Bin("descriptors/PT-300.dsx"), "--values",
                     QStringLiteral(BREVLO_SOURCE_DIR "/tools/sim/samples/PT-300.cfg"), "--link",
                     port, "--pace"});
    if (!simulator.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench-watch: brevlo-sim did not start\n");
        return false;
    }
    int failures = 0;
    // Each client twice, taking turns, so that a load drift hits both alike.
    double watch = 0;
    double link = 0;
    for (int round = 0; round < 2; ++round) {
        watch += WatchRate(port, rate, samples, folder.filePath("watch.csv")) / 2;
        link += LinkRate(port, baudIndex, samples, &failures) / 2;
    }
    simulator.terminate();
    simulator.waitForFinished(5000);
    // Three reads of an 8-byte request and a 7-byte answer, 10 bits a character (8N1).
    const double limit = 1.0 / (3 * 15.0 * 10.0 / rate);
    std::printf("%7d bit/s  watch %7.1f samples/s (%5.1f %% of line)  link %7.1f samples/s "
                "(%5.1f %% of line)  watch/link %.3f  line limit %.1f samples/s  link "
                "failures %d\n",
                rate, watch, 100 * watch / limit, link, 100 * link / limit, watch / link, limit,
                failures);
    std::fflush(stdout);
    return failures == 0 && watch > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int samples = argc > 1 ? std::atoi(argv[1]) : 300;
    if (samples < 3) {
        std::fprintf(stderr, "usage: bench-watch [SAMPLES]\n");
        return 2;
    }
    std::printf("bench-watch: %d ticks of the PT-300 monitoring list (3 single-register reads "
                "each), simulator paced at the line's rate\n",
                samples);
    bool clean = Measure(9600, 3, samples);
    clean = Measure(115200, 7, samples) && clean;
    return clean ? 0 : 1;
}
