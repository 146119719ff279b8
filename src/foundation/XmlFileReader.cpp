#include "foundation/XmlFileReader.h"

#include "foundation/FileStorage.h"

#include <QXmlStreamReader>
#include <cstring>

namespace {

QString At(const QXmlStreamReader& reader) {
    return QStringLiteral("line %1").arg(reader.lineNumber());
}

int LineAt(const QByteArray& data, qsizetype position) {
    return int(QByteArrayView(data.constData(), position).count('\n')) + 1;
}

// The position where the text that begins at from ends with terminator, or the end of data.
qsizetype After(const QByteArray& data, qsizetype from, const char* terminator) {
    const qsizetype found = data.indexOf(terminator, from);
    return found < 0 ? data.size() : found + qsizetype(std::strlen(terminator));
}

// The XML reader needs time that grows with the square of the attributes of one element
// before it hands the element over, so they are counted on the bytes first: the signs of
// equality outside quotes between the "<" that opens a tag and the ">" that closes it.
QString TooManyAttributes(const QByteArray& data) {
    qsizetype at = 0;
    while ((at = data.indexOf('<', at)) >= 0) {
        if (data.mid(at, 4) == "<!--") {
            at = After(data, at, "-->");
            continue;
        }
        if (data.mid(at, 9) == "<![CDATA[") {
            at = After(data, at, "]]>");
            continue;
        }
        if (data.mid(at, 2) == "<?") {
            at = After(data, at, "?>");
            continue;
        }
        const qsizetype start = at;
        int equals = 0;
        char quote = 0;
        for (++at; at < data.size(); ++at) {
            const char c = data[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++equals;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
        if (equals > XmlFileReader::MaximumAttributes)
            return QStringLiteral("line %1: an element has more than %2 attributes")
                .arg(QString::number(LineAt(data, start)),
                     QString::number(XmlFileReader::MaximumAttributes));
    }
    return QString();
}

// The limits are checked by a reader that stops at the first offence, before the document is
// built: building is where the cost of an entity used many times, or of very many attributes,
// would be paid. What is not well-formed is left to the document's own parser and its message.
QString Offence(const QByteArray& data) {
    QString attributes = TooManyAttributes(data);
    if (!attributes.isEmpty())
        return attributes;
    QXmlStreamReader reader(data);
    // As the document's parser reads these files, so that both stop at the same faults.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty())
                return At(reader) + QStringLiteral(": entity declarations are not accepted");
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > XmlFileReader::MaximumDepth)
                return At(reader) + QStringLiteral(": elements are nested more than %1 deep")
                                        .arg(XmlFileReader::MaximumDepth);
            if (reader.attributes().size() > XmlFileReader::MaximumAttributes)
                return At(reader) + QStringLiteral(": an element has more than %1 attributes")
                                        .arg(XmlFileReader::MaximumAttributes);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::EntityReference:
            return At(reader) + QStringLiteral(": entity references are not accepted");
        default:
            break;
        }
    }
    return QString();
}

} // namespace

namespace XmlFileReader {

Result Parse(const QByteArray& data, QDomDocument& document) {
    Result outcome;
    outcome.error = Offence(data);
    if (!outcome.error.isEmpty())
        return outcome;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &message, &line, &column)) {
        outcome.error = QStringLiteral("line %1, column %2: not well-formed XML: %3")
                            .arg(QString::number(line), QString::number(column), message);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

Result Load(const QString& path, QDomDocument& document) {
    const FileStorage::ReadResult read = FileStorage::ReadRegularFile(path, MaximumBytes);
    if (!read.ok)
        return {false, read.error};
    return Parse(read.data, document);
}

} // namespace XmlFileReader
