#pragma once

#include "interface/RegisterIdentification.h"
#include "monitoring/Sampler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The CSV recording of a sampler's ticks, made so that a crash cannot spoil it: each row goes
// to the end of the file in one write() of a descriptor opened with O_APPEND, and the file is
// synced at least once a second of samples, so after a kill at any point every row is whole
// and at most the last second is missing. Numbers are written with a decimal point whatever
// the locale; texts are quoted as RFC 4180 says.
namespace Monitoring {

// "ID [unit]", the unit being the register's suffix where it has one.
QString ColumnHead(const QString& identifier);
// time_utc, elapsed_ms, a column per register, status.
QByteArray CsvHeader(const RegisterIdentifications& registers);
// One line, ending in a line feed: the tick's UTC time (ISO 8601, milliseconds, Z), its
// elapsed milliseconds, each register's number (or its quoted text where it is no number, or
// nothing without a value) and the reasons of the tick's failures.
QByteArray CsvRow(const Sample& sample);

class Recording {
public:
    explicit Recording(QString path);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Creates the file (an old one is replaced) with its header line, synced. False with
    // Error() when it cannot be.
    bool Open(const RegisterIdentifications& registers);
    // Appends the sample's row; syncs when a second of samples has passed since the last sync.
    // On a failure (a full disk) the recording ends: what was recorded stays, a part of the row
    // that reached the file is cut off again, and Error() names the file and the reason.
    bool Append(const Sample& sample);
    // Syncs and closes; false with Error() when the last data could not be kept.
    bool Close();

    [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
    [[nodiscard]] const QString& Path() const { return path_; }
    [[nodiscard]] const QString& Error() const { return error_; }
    [[nodiscard]] qint64 Rows() const { return rows_; }

private:
    bool Fail(int code);

    QString path_;
    QString error_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 rows_ = 0;
    qint64 lastSyncMs_ = 0;
    bool unsynced_ = false;
};

// What the file beside a recording says about it.
struct RecordingFacts {
    QString model;
    QString identification; // identifier, versions
    QString port;
    QString settings; // rate, parity, stop bits, slave address
    qint64 intervalMs = 0;
    QStringList registers;
    QDateTime startUtc;
    QDateTime endUtc; // invalid while the recording runs
    Counts counts;
};

// The recording's description file: FILE.csv gives FILE.csv.ini.
QString FactsPath(const QString& recordingPath);
// Replaces the description file whole (never half written). False with the reason in error.
bool WriteFacts(const QString& recordingPath, const RecordingFacts& facts, QString* error);

} // namespace Monitoring
