#include "ui/ProgramIdentity.h"

#include "BrevloVersion.h"

#include <QCoreApplication>
#include <QUrl>

namespace ProgramIdentity {
QString Title() {
    return QStringLiteral("Brevlo");
}
QString Version() {
    return QStringLiteral(BREVLO_VERSION);
}
QString GuideAddress() {
    // The README is copied beside the program by the build and by the installation.
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/README.md"))
        .toString();
}
} // namespace ProgramIdentity
