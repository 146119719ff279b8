#include "foundation/IniFile.h"

#include "foundation/Ctranslationcontroller.h"
#include "foundation/FileStorage.h"
#include "foundation/TextId.h"

#include <QStringDecoder>
#include <SimpleIni.h>
#include <cstring>
#include <string>

struct IniFile::Content {
    CSimpleIniA ini{/*utf8*/ true, /*multiKey*/ false, /*multiLine*/ false};
    // The file began with a byte order mark: it is written again, so the first line keeps
    // whatever follows it.
    bool byteOrderMark = false;
    // The text as read, for the line numbers of keys.
    QByteArray raw;
};

namespace {
QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// Keeps a leading U+FEFF (which QString::fromUtf8 drops), so that every key a section lists can
// be read with that name.
QString FromUtf8(const char* text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(text));
}

// A line that opens a section header and does not close it would be skipped by the library,
// but the library then takes the text that follows it up to the next key as the name of the
// current section: a name holding a line break, written out with one more line at every save.
// Such a line is read as the header it was meant to be.
QByteArray CloseOpenSectionHeaders(const QByteArray& data) {
    QByteArray closed;
    closed.reserve(data.size());
    qsizetype start = 0;
    // The library skips a byte order mark before the first line.
    if (data.startsWith("\xEF\xBB\xBF")) {
        closed += data.left(3);
        start = 3;
    }
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        qsizetype first = start;
        while (first < end && (data[first] == ' ' || data[first] == '\t'))
            ++first;
        closed += data.mid(start, end - start);
        if (first < end && data[first] == '[' &&
            std::memchr(data.constData() + first, ']', size_t(end - first)) == nullptr)
            closed += ']';
        while (end < data.size() && (data[end] == '\n' || data[end] == '\r'))
            closed += data[end++];
        start = end;
    }
    return closed;
}

QString OneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

IniFile::IniFile(const QString& filePath) : path(filePath), content(std::make_unique<Content>()) {
    // Without this the library writes "key = value".
    content->ini.SetSpaces(false);
    const FileStorage::ReadResult read = FileStorage::ReadRegularFile(path, ReadLimit);
    if (read.missing)
        return;
    if (!read.ok) {
        readable = false;
        error = read.error;
        return;
    }
    content->raw = CloseOpenSectionHeaders(read.data);
    content->byteOrderMark = content->raw.startsWith("\xEF\xBB\xBF");
    if (content->ini.LoadData(content->raw.constData(), size_t(content->raw.size())) < 0) {
        content->ini.Reset();
        content->raw.clear();
        readable = false;
        error = Ctranslationcontroller::GetStringOrEnglish(TextId::FileCannotBeReadPlain);
    }
}

IniFile::~IniFile() = default;

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const char* value = content->ini.GetValue(Utf8(section).constData(), Utf8(key).constData());
    if (!value)
        return defaultValue;
    bool isNumber = false;
    const int number = QByteArray(value).trimmed().toInt(&isNumber, 10);
    return isNumber ? number : defaultValue;
}

QString IniFile::ReadText(const QString& section, const QString& key,
                          const QString& defaultValue) const {
    const char* value = content->ini.GetValue(Utf8(section).constData(), Utf8(key).constData());
    return value ? FromUtf8(value) : defaultValue;
}

QStringList IniFile::SectionKeys(const QString& section) const {
    CSimpleIniA::TNamesDepend keys;
    content->ini.GetAllKeys(Utf8(section).constData(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList names;
    for (const CSimpleIniA::Entry& entry : keys)
        names << FromUtf8(entry.pItem);
    return names;
}

bool IniFile::HasSection(const QString& section) const {
    return content->ini.GetSectionSize(Utf8(section).constData()) >= 0;
}

int IniFile::LineOf(const QString& section, const QString& key) const {
    const QList<QByteArray> lines = content->raw.split('\n');
    bool inSection = false;
    int found = 0;
    for (int number = 1; number <= lines.size(); ++number) {
        QByteArray line = lines[number - 1];
        if (number == 1 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        line = line.trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            inSection = QString::compare(FromUtf8(line.mid(1, end - 1).trimmed().constData()),
                                         section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(';') || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        // A key given twice takes its last value.
        if (equals > 0 && QString::compare(FromUtf8(line.left(equals).trimmed().constData()), key,
                                           Qt::CaseInsensitive) == 0)
            found = number;
    }
    return found;
}

void IniFile::WriteInteger(const QString& section, const QString& key, qint64 value) {
    WriteText(section, key, QString::number(value));
}

void IniFile::WriteText(const QString& section, const QString& key, const QString& text) {
    content->ini.SetValue(Utf8(section).constData(), Utf8(key).constData(),
                          Utf8(OneLine(text)).constData());
}

void IniFile::EraseSection(const QString& section) {
    content->ini.Delete(Utf8(section).constData(), nullptr);
}

bool IniFile::Save() {
    if (!readable)
        return false;
    std::string data;
    if (content->ini.Save(data, content->byteOrderMark) < 0) {
        error = Ctranslationcontroller::GetStringOrEnglish(TextId::FileCannotBeWrittenPlain);
        return false;
    }
    return FileStorage::ReplaceFile(path, QByteArray(data.data(), qsizetype(data.size())), &error);
}
