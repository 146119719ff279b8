#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// One INI file (settings, saved configurations): sections in square brackets holding
// key=value lines. Reading keeps everything that is in the file (comments, other sections,
// the order of sections and keys), so saving changes only what was written; new keys go to
// the end of their section and new sections to the end of the file. Section and key names
// compare without regard to letter case, as INI files usually do.
class IniFile {
public:
    // Reads the file when it exists. A missing file is simply empty.
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    [[nodiscard]] const QString& Path() const { return path; }
    // False when the file exists but could not be read (then Save refuses to replace it):
    // it is not a regular file, it is larger than ReadLimit, or reading it failed.
    [[nodiscard]] bool WasReadable() const { return readable; }
    // Why the file could not be read or saved ("is not a regular file", "cannot be written:
    // No space left on device"); empty while nothing failed.
    [[nodiscard]] const QString& ErrorText() const { return error; }
    // Far more than any settings or configuration file holds.
    static constexpr qint64 ReadLimit = 16ll * 1024 * 1024;

    // The value as a decimal integer (optional sign, surrounding blanks allowed); a missing
    // key, or a value that is not such a number or does not fit an int, gives the default.
    [[nodiscard]] int ReadInteger(const QString& section, const QString& key,
                                  int defaultValue) const;
    [[nodiscard]] QString ReadText(const QString& section, const QString& key,
                                   const QString& defaultValue = QString()) const;
    // Keys of a section in file order (new keys last); empty when the section is missing.
    [[nodiscard]] QStringList SectionKeys(const QString& section) const;
    [[nodiscard]] bool HasSection(const QString& section) const;
    // The line (counted from 1) of the file as read that gives the key its value; 0 when the
    // file as read does not have the key.
    [[nodiscard]] int LineOf(const QString& section, const QString& key) const;

    void WriteInteger(const QString& section, const QString& key, qint64 value);
    // Line breaks in the text become blanks, so one value always stays one line.
    void WriteText(const QString& section, const QString& key, const QString& text);
    void EraseSection(const QString& section);

    // Writes the whole file through a temporary file that then replaces it, so a failure
    // never leaves half a file behind. False when nothing was written: the folder is not
    // writable, the disk is full, the path is not a regular file, or the file existed but
    // could not be read at first.
    bool Save();

private:
    struct Content;
    QString path;
    bool readable = true;
    QString error;
    std::unique_ptr<Content> content;
};
