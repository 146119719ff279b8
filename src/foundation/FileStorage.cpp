#include "foundation/FileStorage.h"

#include "foundation/FileDescriptor.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// The reasons go under texts of the active language, so they are of it too (English before the
// language files are loaded: they are read through here).
QString Reason(StringsList::String id, const QString& param = QString()) {
    return TextPlaces::Fill(Ctranslationcontroller::GetStringOrEnglish(id),
                            {{QStringLiteral("[PARAM]"), param}});
}

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// A new file in folder whose name no other file has; -1 with errno set when none can be made.
int CreateTemporary(const QString& folder, const QString& name, mode_t mode, QString* temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary =
            QStringLiteral("%1/.%2.%3.tmp")
                .arg(folder, name, QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(QFile::encodeName(*temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

namespace FileStorage {

ReadResult ReadRegularFile(const QString& path, qint64 limit) {
    ReadResult outcome;
    // Not blocking: opening a pipe that nobody writes to would otherwise wait for ever.
    FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        outcome.missing = errno == ENOENT;
        outcome.error = Reason(TextId::FileCannotBeRead, SystemError(errno));
        return outcome;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        outcome.error = Reason(TextId::FileCannotBeRead, SystemError(errno));
        return outcome;
    }
    if (!S_ISREG(status.st_mode)) {
        outcome.error = Reason(TextId::FileNotRegular);
        return outcome;
    }
    const QString tooLarge = Reason(TextId::FileTooLarge, QString::number(limit));
    if (status.st_size > limit) {
        outcome.error = tooLarge;
        return outcome;
    }
    outcome.data.reserve(qsizetype(status.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            outcome.error = Reason(TextId::FileCannotBeRead, SystemError(errno));
            outcome.data.clear();
            return outcome;
        }
        if (got == 0)
            break;
        // The file may have grown since it was measured.
        if (outcome.data.size() + got > limit) {
            outcome.error = tooLarge;
            outcome.data.clear();
            return outcome;
        }
        outcome.data.append(chunk, qsizetype(got));
    }
    outcome.ok = true;
    return outcome;
}

bool ReplaceFile(const QString& path, const QByteArray& data, QString* error) {
    QString target = path;
    const QFileInfo given(path);
    if (given.isSymLink()) {
        if (!given.exists()) {
            SetError(error, Reason(TextId::FileLinkToNothing));
            return false;
        }
        target = given.canonicalFilePath();
    }
    struct stat status {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &status) == 0;
    if (!existed && errno != ENOENT) {
        SetError(error, Reason(TextId::FileCannotBeWritten, SystemError(errno)));
        return false;
    }
    if (existed && !S_ISREG(status.st_mode)) {
        SetError(error, Reason(TextId::FileNotRegular));
        return false;
    }

    const QFileInfo targetInfo(target);
    QString temporary;
    // A new file gets the usual permissions less the user's mask; a replacement those of the
    // file it replaces.
    FileDescriptor fd(CreateTemporary(targetInfo.absolutePath(), targetInfo.fileName(),
                                      existed ? 0600 : 0666, &temporary));
    if (fd.Get() < 0) {
        SetError(error, Reason(TextId::FileCannotBeWritten, SystemError(errno)));
        return false;
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    int code = 0;
    bool written = FileDescriptor::WriteAll(fd.Get(), data, &code);
    if (written && existed) {
        if (::fchmod(fd.Get(), status.st_mode & 07777) != 0) {
            code = errno;
            written = false;
        }
        // Only the owner of the file can give it back to its owner; for anyone else the new
        // file is theirs, as any file they write is.
        if (written) {
            [[maybe_unused]] const int owned = ::fchown(fd.Get(), status.st_uid, status.st_gid);
        }
    }
    // Some file systems report a full disk only here. A file system that cannot sync
    // (EINVAL) has still taken the data.
    if (written && ::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS) {
        code = errno;
        written = false;
    }
    if (written && ::close(fd.Release()) != 0) {
        code = errno;
        written = false;
    }
    if (written &&
        ::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0) {
        code = errno;
        written = false;
    }
    if (!written) {
        fd.Close();
        ::unlink(temporaryName.constData());
        SetError(error, Reason(TextId::FileCannotBeWritten, SystemError(code)));
        return false;
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor folder(::open(QFile::encodeName(targetInfo.absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
    return true;
}

} // namespace FileStorage
