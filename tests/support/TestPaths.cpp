/*
 * Resolves paths under the fixture, source and binary directories fixed at build time; an empty
 * relative path gives the directory itself.
 */
#include "TestPaths.h"

#include <QDir>

namespace {
QString Join(const char* root, const QString& relative) {
    const QString base = QString::fromUtf8(root);
    return relative.isEmpty() ? base : QDir(base).filePath(relative);
}
} // namespace

namespace TestPaths {
QString Fixtures(const QString& relative) {
    return Join(BREVLO_FIXTURES_DIR, relative);
}
QString Source(const QString& relative) {
    return Join(BREVLO_SOURCE_DIR, relative);
}
QString Bin(const QString& relative) {
    return Join(BREVLO_BIN_DIR, relative);
}
} // namespace TestPaths
