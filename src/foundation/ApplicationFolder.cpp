/*
 * Resolves the folder holding the program's data files: a non-empty override set by SetOverride
 * wins, otherwise the running executable's folder is used. Sub joins a name onto whichever folder
 * applies.
 */
#include "foundation/ApplicationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString overrideFolder;

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (plain unit tests) ask the kernel.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}
} // namespace

namespace ApplicationFolder {

QString Path() {
    return overrideFolder.isEmpty() ? ExecutableFolder() : overrideFolder;
}

QString Sub(const QString& name) {
    return QDir(Path()).filePath(name);
}

void SetOverride(const QString& folder) {
    overrideFolder = folder;
}

} // namespace ApplicationFolder
