/*
 * Implements the value syntax and the error reports shared by the description readers.
 * ParseInteger and ParseBoolean turn text into values and never throw. The Read... functions find
 * a child through XmlDocument, convert its text, and throw DescriptionError through Fail,
 * FailChild or FailMissing when the child is missing, empty or malformed. Each error text starts
 * with XmlDocument::Describe of a node and ends with EntryHint.
 */
#include "description/DescriptionReaderCommon.h"

#include "description/DescriptionError.h"
#include "description/XmlDocument.h"

#include <limits>

namespace DescriptionReaderCommon {

namespace {
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An empty or blank text and a malformed text get different messages, both reported at the element
// itself.
std::int32_t ConvertInteger(const QString& text, const QDomNode& where) {
    if (text.trimmed().isEmpty())
        Fail(where, QStringLiteral("is empty; an integer is required"));
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (!value)
        Fail(where, Quoted(text) + QStringLiteral(" is not an integer"));
    return *value;
}
} // namespace

std::optional<std::int32_t> ParseInteger(const QString& text) {
    QString digits = text.trimmed();
    bool negative = false;
    // The sign is taken before the prefix, so "-0x10" gives -16, while "0x-10" fails at the digit
    // check.
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    } else if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    }
    // A text of more than 20 digits is rejected before conversion, leading zeros included.
    if (digits.isEmpty() || digits.size() > 20)
        return std::nullopt;
    // Only digits of the chosen base pass, so a second sign or an inner blank such as "1 2" is
    // rejected here.
    for (QChar character : digits) {
        const bool decimal = character >= QLatin1Char('0') && character <= QLatin1Char('9');
        const bool hex = (character >= QLatin1Char('a') && character <= QLatin1Char('f')) ||
                         (character >= QLatin1Char('A') && character <= QLatin1Char('F'));
        if (!(decimal || (base == 16 && hex)))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // Eight hexadecimal digits cover 32 bits; the top bit makes the number negative.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        // Hexadecimal is two's complement: "0xFFFFFFFF" gives -1 and "0x80000000" gives
        // -2147483648. A minus sign then negates in unsigned arithmetic, so "-0x1" gives -1 and
        // "-0xFFFFFFFF" gives 1.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value)) : value;
    }
    // The limit is one higher when negative, so "-2147483648" fits but "2147483648" fails.
    const qulonglong limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit)
        return std::nullopt;
    // The sign is applied in long long, so negating 2147483648 does not overflow 32 bits.
    const long long value =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return static_cast<std::int32_t>(value);
}

// The words are tried first, then any integer: "TRUE" gives true, "2" gives true, "0x0" gives
// false, and "yes" gives nothing.
std::optional<bool> ParseBoolean(const QString& text) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<std::int32_t> number = ParseInteger(word))
        return *number != 0;
    return std::nullopt;
}

namespace {
// A comment or stray text inside a list is an entry of its own; say so, or the author is
// left puzzling over an element that is plainly there.
QString EntryHint(const QDomNode& where) {
    // The node and every ancestor are checked, so an error at a comment entry, or below one, still
    // gets the hint.
    for (QDomNode step = where; !step.isNull(); step = step.parentNode())
        if (step.isComment() || step.isText())
            return QStringLiteral(" (every child node of a list counts as an entry, comments "
                                  "and text too)");
    return QString();
}
} // namespace

void Fail(const QDomNode& where, const QString& problem) {
    throw DescriptionError(XmlDocument::Describe(where) + QStringLiteral(": ") + problem +
                           EntryHint(where));
}

// The child does not exist, so the parent is described and "/name" is appended to it.
void FailChild(const QDomNode& parent, const QString& name, const QString& problem) {
    throw DescriptionError(XmlDocument::Describe(parent) + QLatin1Char('/') + name +
                           QStringLiteral(": ") + problem + EntryHint(parent));
}

// An empty list of names returns start itself, converted to an element.
QDomElement ChildPath(const QDomNode& start, const QStringList& names) {
    QDomNode step = start;
    for (const QString& name : names)
        step = XmlDocument::Child(step, name);
    return step.toElement();
}

// Walks the path again to report the first missing step. For names A/B/C where only A exists, the
// loop stops with found 1, and the error names A followed by "B/C".
void FailMissing(const QDomNode& start, const QStringList& names, const QString& problem) {
    QDomNode deepest = start;
    int found = 0;
    while (found < names.size()) {
        const QDomElement next = XmlDocument::Child(deepest, names[found]);
        if (next.isNull())
            break;
        deepest = next;
        ++found;
    }
    FailChild(deepest, names.mid(found).join(QLatin1Char('/')), problem);
}

std::int32_t ReadIntegerAt(const QDomNode& start, const QStringList& names) {
    const QDomElement element = ChildPath(start, names);
    if (element.isNull())
        FailMissing(start, names, QStringLiteral("is missing; an integer is required"));
    return ConvertInteger(XmlDocument::Text(element), element);
}

QString ReadText(const QDomNode& parent, const QString& name) {
    return XmlDocument::Text(XmlDocument::Child(parent, name));
}

// A missing node is reported against parent/name, and an empty text against the node itself.
QString ReadRequiredText(const QDomNode& node, const QDomNode& parent, const QString& name) {
    if (node.isNull())
        FailChild(parent, name, QStringLiteral("is missing; a text is required"));
    QString text = XmlDocument::Text(node);
    if (text.isEmpty())
        Fail(node, QStringLiteral("is empty; a text is required"));
    return text;
}

QString ReadRequiredText(const QDomNode& parent, const QString& name) {
    return ReadRequiredText(XmlDocument::Child(parent, name), parent, name);
}

// For list entries, which exist by construction, so only an empty text can fail.
QString ReadRequiredEntryText(const QDomNode& entry) {
    QString text = XmlDocument::Text(entry);
    if (text.isEmpty())
        Fail(entry, QStringLiteral("is empty; a text is required"));
    return text;
}

std::int32_t ReadInteger(const QDomNode& parent, const QString& name) {
    const QDomElement element = XmlDocument::Child(parent, name);
    if (element.isNull())
        FailChild(parent, name, QStringLiteral("is missing; an integer is required"));
    return ConvertInteger(XmlDocument::Text(element), element);
}

std::int32_t ReadEntryInteger(const QDomNode& entry) {
    return ConvertInteger(XmlDocument::Text(entry), entry);
}

bool ReadBoolean(const QDomNode& parent, const QString& name) {
    const QDomElement element = XmlDocument::Child(parent, name);
    if (element.isNull())
        FailChild(parent, name, QStringLiteral("is missing; a boolean is required"));
    const QString text = XmlDocument::Text(element);
    const std::optional<bool> value = ParseBoolean(text);
    if (!value)
        Fail(element, Quoted(text) + QStringLiteral(" is not a boolean (true, false or a number)"));
    return *value;
}

// HasAttribute separates a missing attribute from an empty one. An empty attribute fails
// ParseInteger and is reported as "" is not an integer.
std::int32_t ReadIntegerAttribute(const QDomNode& element, const QString& name) {
    if (!XmlDocument::HasAttribute(element, name))
        Fail(element, QStringLiteral("the attribute \"") + name +
                          QStringLiteral("\" is missing; an integer is required"));
    const QString text = XmlDocument::Attribute(element, name);
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (!value)
        Fail(element, QStringLiteral("the attribute \"") + name + QStringLiteral("\": ") +
                          Quoted(text) + QStringLiteral(" is not an integer"));
    return *value;
}

// Comments and text nodes count as entries too, which is why EntryHint exists.
std::vector<QDomNode> ListEntries(const QDomNode& parent, const QString& name) {
    return XmlDocument::ChildNodes(XmlDocument::Child(parent, name));
}

} // namespace DescriptionReaderCommon
