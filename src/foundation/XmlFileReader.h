#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Loading the XML files the program reads (device and interface descriptions, language files)
// into a document, with limits that keep a hostile file from stopping the program: none of
// these formats declares entities (one entity used many times once took seconds and gigabytes),
// and size, nesting depth and attributes per element are capped far above any real file.
namespace XmlFileReader {

constexpr qint64 MaximumBytes = 32ll * 1024 * 1024;
constexpr int MaximumDepth = 256;
constexpr int MaximumAttributes = 256;

struct [[nodiscard]] Result {
    bool ok = false;
    // What was wrong, without the file's name: "line 3, column 9: not well-formed XML: ...",
    // "line 2: entity declarations are not accepted", "is larger than ... bytes".
    QString error;
};

// Reads the file (a regular file of at most MaximumBytes) and parses it into document.
Result Load(const QString& path, QDomDocument& document);
// The same for bytes already in memory.
Result Parse(const QByteArray& data, QDomDocument& document);

} // namespace XmlFileReader
