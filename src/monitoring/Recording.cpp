/*
 * Turns a sampler's registers and samples into CSV lines and writes them through a raw POSIX
 * descriptor, and writes the description file beside a recording. A Recording must be opened
 * before Append; each row goes out in one WriteAll, and size_ counts only the bytes that reached
 * the file whole. Any failure goes through Fail, which stores a translated message, cuts the file
 * back to size_ and closes it, so IsOpen turns false and later Appends return false. Syncing is
 * spread out by the samples' elapsed time, with Close syncing whatever is left.
 */
#include "monitoring/Recording.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileStorage.h"
#include "foundation/TextId.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QFile>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Monitoring {

namespace {

// Every second of samples at least; a kill loses nothing that was written (the data is in the
// system's hands), a power cut at most that second.
constexpr qint64 SyncEveryMs = 1000;

// Doubles each quote inside and wraps the whole in quotes: a"b becomes "a""b".
QByteArray Quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

// A head is quoted only where RFC 4180 needs it, so that plain names stay plain.
QByteArray Field(const QString& text) {
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return Quoted(text);
    return text.toUtf8();
}

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

// A register U1 with suffix " V" gives "U1 [V]"; an empty or blank suffix gives the identifier
// alone.
QString ColumnHead(const QString& identifier) {
    const QString unit = Cregisterslogiccontroller::FindRegister(identifier)
                             ->GetVisualFormatting()
                             .GetAffixAppend()
                             .GetSuffix()
                             .trimmed();
    return unit.isEmpty() ? identifier : identifier + QStringLiteral(" [") + unit + ']';
}

QByteArray CsvHeader(const RegisterIdentifications& registers) {
    QByteArray line = "time_utc,elapsed_ms";
    for (const RegisterIdentification& item : registers)
        line += ',' + Field(ColumnHead(item.GetUniqueIdentifier()));
    return line + ",status\n";
}

QByteArray CsvRow(const Sample& sample) {
    QByteArray line = sample.timeUtc.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    line += ',' + QByteArray::number(sample.elapsedMs);
    // A cell with neither number nor text leaves an empty field, so each row keeps the header's
    // column count.
    for (const Cell& cell : sample.cells) {
        line += ',';
        // QByteArray::number ignores the locale: always a decimal point.
        if (cell.number)
            line += QByteArray::number(*cell.number, 'g', 15);
        else if (!cell.text.isEmpty())
            line += Quoted(cell.text);
    }
    // The status field is always written, even empty, to match the header's last column.
    line += ',';
    const QStringList reasons = sample.Reasons();
    if (!reasons.isEmpty())
        line += Quoted(reasons.join(QStringLiteral("; ")));
    return line + '\n';
}

Recording::Recording(QString path) : path_(std::move(path)) {}

Recording::~Recording() {
    if (fd_ >= 0)
        Close();
}

bool Recording::Open(const RegisterIdentifications& registers) {
    // O_TRUNC replaces an old file; O_APPEND puts every write at the end of the file.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOCTTY;
    fd_ = ::open(QFile::encodeName(path_).constData(), flags, 0666);
    if (fd_ < 0)
        return Fail(errno);
    size_ = 0;
    rows_ = 0;
    int code = 0;
    const QByteArray header = CsvHeader(registers);
    if (!FileDescriptor::WriteAll(fd_, header, &code))
        return Fail(code);
    // Only bytes written whole are counted; Fail truncates back to this size.
    size_ = header.size();
    // EINVAL means the file cannot be synced at all, which is not taken as a failure.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return Fail(errno);
    lastSyncMs_ = 0;
    unsynced_ = false;
    return true;
}

bool Recording::Append(const Sample& sample) {
    if (fd_ < 0)
        return false;
    const QByteArray row = CsvRow(sample);
    int code = 0;
    if (!FileDescriptor::WriteAll(fd_, row, &code))
        return Fail(code);
    size_ += row.size();
    ++rows_;
    unsynced_ = true;
    // The first row is synced at once. With rows at 0, 400, 800 and 1200 ms, the syncs come at 0
    // (first row) and at 1200, since 1200 - 0 >= 1000.
    if (sample.elapsedMs - lastSyncMs_ >= SyncEveryMs || rows_ == 1) {
        if (::fdatasync(fd_) != 0 && errno != EINVAL)
            return Fail(errno);
        lastSyncMs_ = sample.elapsedMs;
        unsynced_ = false;
    }
    return true;
}

bool Recording::Close() {
    // Closing again after a Fail still answers false, because error_ stays set.
    if (fd_ < 0)
        return error_.isEmpty();
    // A sync that fails goes through Fail, which closes the descriptor itself.
    if (unsynced_ && ::fsync(fd_) != 0 && errno != EINVAL)
        return Fail(errno);
    const int result = ::close(fd_);
    // Cleared before the result is looked at, so the destructor never closes the descriptor a
    // second time.
    fd_ = -1;
    if (result != 0) {
        error_ = Ctranslationcontroller::GetString(TextId::RecordingEnded)
                     .replace(QStringLiteral("[PARAM]"), path_)
                     .replace(QStringLiteral("[VALUE]"), SystemError(errno));
        return false;
    }
    return true;
}

bool Recording::Fail(int code) {
    error_ = Ctranslationcontroller::GetString(TextId::RecordingEnded)
                 .replace(QStringLiteral("[PARAM]"), path_)
                 .replace(QStringLiteral("[VALUE]"), SystemError(code));
    if (fd_ >= 0) {
        // A row cut in the middle would be glued to nothing but would read as a short row.
        if (::ftruncate(fd_, size_) == 0)
            ::fsync(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

QString FactsPath(const QString& recordingPath) {
    return recordingPath + QStringLiteral(".ini");
}

bool WriteFacts(const QString& recordingPath, const RecordingFacts& facts, QString* error) {
    QString text;
    QTextStream out(&text);
    // An invalid moment gives an empty value, so END_UTC stays empty while the recording runs.
    const auto time = [](const QDateTime& moment) {
        return moment.isValid() ? moment.toUTC().toString(Qt::ISODateWithMs) : QString();
    };
    out << "[RECORDING]\n"
        << "FILE=" << recordingPath << '\n'
        << "MODEL=" << facts.model << '\n'
        << "IDENTIFICATION=" << facts.identification << '\n'
        << "PORT=" << facts.port << '\n'
        << "SETTINGS=" << facts.settings << '\n'
        << "INTERVAL_MS=" << facts.intervalMs << '\n'
        << "REGISTERS=" << facts.registers.join(QLatin1Char(' ')) << '\n'
        << "START_UTC=" << time(facts.startUtc) << '\n'
        << "END_UTC=" << time(facts.endUtc) << '\n'
        << "TICKS=" << facts.counts.ticks << '\n'
        << "GAPS=" << facts.counts.gaps << '\n'
        << "FAILED_READS=" << facts.counts.failedReads << '\n';
    // The stream writes into text only when flushed, so text is complete before it is encoded.
    out.flush();
    return FileStorage::ReplaceFile(FactsPath(recordingPath), text.toUtf8(), error);
}

} // namespace Monitoring
