#include "PortHolders.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<long> Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0')
        return std::nullopt;
    return value;
}

// The index of a pseudo-terminal's slave side (/dev/pts/N), from its real path.
std::optional<long> PtsIndex(const QString& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.toLocal8Bit().constData(), resolved))
        return std::nullopt;
    const QByteArray real(resolved);
    const QByteArray prefix("/dev/pts/");
    if (!real.startsWith(prefix))
        return std::nullopt;
    return Number(real.constData() + prefix.size());
}

QByteArray Link(const QByteArray& path) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.constData(), target, sizeof target - 1);
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

// Whether the descriptor is the master side of pseudo-terminal index.
bool IsPtyMaster(const QByteArray& processDir, const char* fd, long index) {
    const QByteArray target = Link(processDir + "/fd/" + fd);
    if (target != "/dev/ptmx" && target != "/dev/pts/ptmx")
        return false;
    QFile info(QString::fromLocal8Bit(processDir + "/fdinfo/" + fd));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toLong() == index;
    return false;
}

} // namespace

namespace PortHolders {

std::vector<Holder> Find(const QString& path) {
    std::vector<Holder> holders;
    struct stat device {};
    if (stat(path.toLocal8Bit().constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return holders;
    const std::optional<long> ptsIndex = PtsIndex(path);
    const long self = long(getpid());
    DIR* processes = opendir("/proc");
    if (!processes)
        return holders;
    while (const dirent* entry = readdir(processes)) {
        const auto pid = Number(entry->d_name);
        if (!pid || *pid == self)
            continue;
        const QByteArray processDir = QByteArray("/proc/") + entry->d_name;
        DIR* fds = opendir((processDir + "/fd").constData());
        if (!fds)
            continue; // gone, or not ours to look into
        bool holds = false;
        bool isFarEnd = false;
        while (const dirent* fd = readdir(fds)) {
            if (!Number(fd->d_name))
                continue;
            struct stat open {};
            if (stat((processDir + "/fd/" + fd->d_name).constData(), &open) == 0 &&
                S_ISCHR(open.st_mode) && open.st_rdev == device.st_rdev)
                holds = true;
            else if (ptsIndex && IsPtyMaster(processDir, fd->d_name, *ptsIndex))
                isFarEnd = true;
        }
        closedir(fds);
        if (!holds || isFarEnd)
            continue;
        QFile comm(QString::fromLocal8Bit(processDir + "/comm"));
        QString program;
        if (comm.open(QIODevice::ReadOnly))
            program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        holders.push_back({*pid, program});
    }
    closedir(processes);
    return holders;
}

QString Describe(const std::vector<Holder>& holders) {
    QStringList parts;
    for (const Holder& holder : holders)
        parts << QStringLiteral("%1 (process %2)")
                     .arg(holder.program.isEmpty() ? QStringLiteral("?") : holder.program,
                          QString::number(holder.pid));
    return parts.join(QStringLiteral(", "));
}

} // namespace PortHolders
