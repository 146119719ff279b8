#pragma once

// Small helpers shared by the fuzz targets: a scratch folder that lives as long as the process,
// writing the input there as a file, and parsing it as an XML document in memory.
#include "foundation/XmlFileReader.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzSupport {

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A fresh folder per process; the targets overwrite their files in it on every run. In memory
// where the system offers it: file operations on a disk take most of a run's time.
inline QTemporaryDir MakeScratchFolder() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return QTemporaryDir(memory.filePath() + QStringLiteral("/brevlo-fuzz-XXXXXX"));
    return QTemporaryDir();
}

inline QString ScratchFolder() {
    static QTemporaryDir folder = MakeScratchFolder();
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

// A sub-folder of the scratch folder, made on first use.
inline QString Folder(const QString& name) {
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    if (!QDir().mkpath(path))
        std::abort();
    return path;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The pieces as the files a.<extension>, b.<extension>, ... of the folder, and no other files
// of that extension (cheaper than emptying the folder on every run).
inline void WriteFiles(const QString& folder, const QString& extension,
                       const QList<QByteArray>& pieces, int maximum) {
    for (int i = 0; i < maximum; ++i) {
        const QString path = QStringLiteral("%1/%2.%3").arg(folder, QChar(u'a' + i), extension);
        if (i < pieces.size())
            WriteFile(path, pieces[i]);
        else
            QFile::remove(path);
    }
}

// Pieces of one input, cut at a line that holds only "%%": several files from one input.
inline QList<QByteArray> Pieces(const QByteArray& bytes, int maximum) {
    QList<QByteArray> pieces;
    qsizetype start = 0;
    while (pieces.size() + 1 < maximum) {
        const qsizetype cut = bytes.indexOf("\n%%\n", start);
        if (cut < 0)
            break;
        pieces.push_back(bytes.mid(start, cut - start));
        start = cut + 4;
    }
    pieces.push_back(bytes.mid(start));
    return pieces;
}

// The document element of the input, or a null element when it is not well-formed XML or
// breaks a limit of the program's XML reader (which the program would refuse as well).
inline QDomElement ParseRoot(const QByteArray& bytes, QDomDocument& document) {
    if (!XmlFileReader::Parse(bytes, document).ok)
        return QDomElement();
    return document.documentElement();
}

} // namespace FuzzSupport
