#include "records/WriteCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Refuse(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return false;
}

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

namespace WriteCheck {

bool CanWriteInto(const QString& folder, QString* reason) {
    const QString name = folder.isEmpty() ? QStringLiteral(".") : folder;
    struct stat status {};
    if (::stat(QFile::encodeName(name).constData(), &status) != 0)
        return Refuse(reason,
                      errno == ENOENT
                          ? QStringLiteral("the folder %1 does not exist").arg(name)
                          : QStringLiteral("the folder %1: %2").arg(name, SystemError(errno)));
    if (!S_ISDIR(status.st_mode))
        return Refuse(reason, QStringLiteral("%1 is not a folder").arg(name));
    // A file made and removed again: the only answer that also knows about read-only file
    // systems, access control lists and root.
    QByteArray probe =
        QFile::encodeName(QDir(name).filePath(QStringLiteral(".write-check-XXXXXX")));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return Refuse(
            reason,
            QStringLiteral("the folder %1 cannot be written: %2").arg(name, SystemError(errno)));
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

bool CanAppend(const QString& path, QString* reason) {
    if (path.isEmpty())
        return Refuse(reason, QStringLiteral("no file name"));
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return Refuse(reason, SystemError(errno));
        // A new file: the folder it goes into must take it.
        return CanWriteInto(QFileInfo(path).path(), reason);
    }
    if (!S_ISREG(status.st_mode))
        return Refuse(reason, QStringLiteral("not a regular file"));
    // Opened as the append will open it, and closed again: nothing is written.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Refuse(reason, SystemError(errno));
    ::close(fd);
    return true;
}

} // namespace WriteCheck
