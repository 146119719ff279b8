#pragma once

#include <QByteArray>
#include <QString>

// The one way files are read whole and written by the program: settings, saved configurations
// and reports go through here, and so do the description and language files it reads.
namespace FileStorage {

// More than any file of the program holds (a description of thousands of registers is a few
// megabytes); a file above it is refused rather than read.
constexpr qint64 DefaultReadLimit = 64ll * 1024 * 1024;

struct [[nodiscard]] ReadResult {
    bool ok = false;
    // The file does not exist (ok is false; a caller may take that as empty).
    bool missing = false;
    QByteArray data;
    // Why the file was not read, for messages: "is not a regular file", "cannot be read: ...".
    QString error;
};

// Reads a regular file whole, at most limit bytes. A device, a pipe or a folder is refused
// without being read, and so is a file larger than limit.
ReadResult ReadRegularFile(const QString& path, qint64 limit = DefaultReadLimit);

// Replaces the file at path with data: the bytes go to a new file in the same folder, every
// write, the flush to disk and the close are checked, and only then is the new file renamed
// over the old one. On any failure the new file is removed, the old one is left byte for byte,
// and false is returned with the reason in error. Only a regular file (or none) is replaced; a
// symbolic link is followed, so the file it points to is the one replaced. The replacement
// keeps the old file's permissions.
bool ReplaceFile(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace FileStorage
