/*
 * Finds the other processes that hold a character device open, by walking /proc: each numeric
 * process folder's fd links are followed with stat, and a descriptor whose device number equals
 * the port's makes that process a holder, named from its comm file. For a port whose major number
 * lies in 136 to 143, a process that also holds a /dev/ptmx descriptor whose fdinfo gives the
 * port's index is left out. Processes whose fd folder cannot be listed yield no descriptors and so
 * are never reported.
 */
#include "PortHolders.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// On a pseudo-terminal the process that holds the master end is the other end of the line
// (a simulated device), not a rival for the port.
bool HoldsMasterOf(const QString& fdFolder, const QString& infoFolder, const QStringList& fds,
                   unsigned slaveIndex) {
    // Only descriptors linking to /dev/ptmx are masters; their fdinfo file carries the tty-index
    // that ties them to one slave.
    for (const QString& descriptor : fds) {
        if (QFile::symLinkTarget(fdFolder + QLatin1Char('/') + descriptor) !=
            QLatin1String("/dev/ptmx"))
            continue;
        QFile info(infoFolder + QLatin1Char('/') + descriptor);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // mid(10) drops the ten characters of "tty-index:" before the number is parsed.
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("tty-index:") && line.mid(10).trimmed().toUInt() == slaveIndex)
                return true;
    }
    return false;
}

bool IsPseudoTerminalSlave(const struct stat& port) {
    const unsigned major = ::major(port.st_rdev);
    return major >= 136 && major <= 143;
}

unsigned PseudoTerminalIndex(const struct stat& port) {
    // Two bytes of the device number become one index: major 137, minor 5 gives (137 - 136) * 256
    // + 5 = 261.
    return (::major(port.st_rdev) - 136) * 256 + ::minor(port.st_rdev);
}

} // namespace

namespace PortHolders {

QStringList OtherHolders(const QString& devicePath) {
    struct stat port {};
    // stat follows links, so a link to the device is resolved; anything but a character device
    // yields an empty list.
    if (stat(devicePath.toLocal8Bit().constData(), &port) != 0 || !S_ISCHR(port.st_mode))
        return {};
    QStringList holders;
    const QString self = QString::number(getpid());
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        bool isNumber = false;
        pid.toInt(&isNumber);
        // Entries that are not process numbers are skipped, and so is this process.
        if (!isNumber || pid == self)
            continue;
        const QString fdFolder = QStringLiteral("/proc/%1/fd").arg(pid);
        const QStringList descriptors = QDir(fdFolder).entryList(QDir::Files | QDir::System);
        for (const QString& descriptor : descriptors) {
            struct stat open {};
            const QByteArray path = (fdFolder + QLatin1Char('/') + descriptor).toLocal8Bit();
            if (stat(path.constData(), &open) == 0 && S_ISCHR(open.st_mode) &&
                open.st_rdev == port.st_rdev) {
                // Break, not continue: the master holder is dropped as a whole, even if it also
                // holds the slave itself.
                if (IsPseudoTerminalSlave(port) &&
                    HoldsMasterOf(fdFolder, QStringLiteral("/proc/%1/fdinfo").arg(pid), descriptors,
                                  PseudoTerminalIndex(port)))
                    break;
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                QString name = comm.open(QIODevice::ReadOnly)
                                   ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                   : QStringLiteral("?");
                holders << QStringLiteral("%1 (pid %2)").arg(name, pid);
                // One entry per process, however many descriptors it has on the port.
                break;
            }
        }
    }
    return holders;
}

} // namespace PortHolders
