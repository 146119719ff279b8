#include "records/LineAppender.h"

#include "foundation/FileDescriptor.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

LineAppender::Result Failed(const QString& reason) {
    return {false, reason};
}

int Open(const QByteArray& name, bool* canRead) {
    // Not blocking: a pipe nobody reads from would otherwise hold the program here.
    const int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(name.constData(), O_RDWR | flags, 0666);
    *canRead = fd >= 0;
    // A file we may append to but not read: its last byte cannot be checked, the rest holds.
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | flags, 0666);
    return fd;
}

} // namespace

namespace LineAppender {

Result Append(const QString& path, const QByteArray& lines, const QByteArray& header) {
    QByteArray block = lines;
    if (block.isEmpty())
        return {true, QString()};
    if (!block.endsWith('\n'))
        block += '\n';

    bool canRead = false;
    FileDescriptor fd(Open(QFile::encodeName(path), &canRead));
    if (fd.Get() < 0)
        return Failed(SystemError(errno));
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return Failed(SystemError(errno));
    if (!S_ISREG(status.st_mode))
        return Failed(QStringLiteral("not a regular file"));
    // Writers of this program take turns: the look at the file's end, the write and a cut back
    // after a failure must see no other block arrive in between.
    while (::flock(fd.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return Failed(SystemError(errno));
    if (::fstat(fd.Get(), &status) != 0)
        return Failed(SystemError(errno));
    const off_t before = status.st_size;

    QByteArray data;
    if (before == 0) {
        data = header;
        if (!data.isEmpty() && !data.endsWith('\n'))
            data += '\n';
    } else if (canRead) {
        char last = '\n';
        if (::pread(fd.Get(), &last, 1, before - 1) == 1 && last != '\n')
            data = "\n";
    }
    data += block;

    int code = 0;
    bool written = FileDescriptor::WriteAll(fd.Get(), data, &code);
    // Some file systems report a full disk only here. One that cannot sync (EINVAL) has still
    // taken the data.
    if (written && ::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS) {
        code = errno;
        written = false;
    }
    if (!written) {
        // What did arrive is taken back: a row cut in the middle would have the next block's
        // first row glued onto it.
        QString reason = SystemError(code);
        if (::ftruncate(fd.Get(), before) != 0)
            reason += QStringLiteral("; the file may end in part of a line");
        else
            ::fsync(fd.Get());
        return Failed(reason);
    }
    if (fd.Close() != 0)
        return Failed(SystemError(errno));
    return {true, QString()};
}

} // namespace LineAppender
