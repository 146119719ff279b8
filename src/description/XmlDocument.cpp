/*
 * Loads an XML file into a DOM tree through XmlFileReader and offers static helpers that read
 * children, text and attributes from any node. A load failure becomes a DescriptionError whose
 * message starts with the file path. The helpers take null or non-element nodes and then answer
 * with a null element, an empty text or false. Describe builds a node's path from the root for
 * error texts, indexing a step by its position among all sibling nodes so the index matches how
 * list containers count.
 */
#include "description/XmlDocument.h"

#include "description/DescriptionError.h"
#include "foundation/XmlFileReader.h"

#include <QStringList>

XmlDocument XmlDocument::Load(const QString& filePath) {
    QDomDocument document;
    const XmlFileReader::Result outcome = XmlFileReader::Load(filePath, document);
    // A failed load never yields a document: the reader's error text follows the file path in the
    // thrown message.
    if (!outcome.ok)
        throw DescriptionError(filePath + QStringLiteral(": ") + outcome.error);
    return XmlDocument(document, filePath);
}

namespace {
// True when another child of the same parent shares the node's name, so the path step needs an
// index. A node that is not an element (text, comment) also gets one whenever its parent has more
// than one child, even without a namesake.
bool HasSiblingOfSameName(const QDomNode& node) {
    for (QDomNode other = node.parentNode().firstChild(); !other.isNull();
         other = other.nextSibling())
        if (other != node && other.nodeName() == node.nodeName())
            return true;
    return !node.isElement() && node.parentNode().childNodes().count() > 1;
}
} // namespace

QDomElement XmlDocument::Child(const QDomNode& parent, const QString& name) {
    // A null parent gives a null element, so lookups can be chained through missing levels.
    if (parent.isNull())
        return QDomElement();
    return parent.firstChildElement(name);
}

std::vector<QDomNode> XmlDocument::ChildNodes(const QDomNode& parent) {
    std::vector<QDomNode> nodes;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling())
        nodes.push_back(node);
    return nodes;
}

bool XmlDocument::HoldsOneTextNode(const QDomNode& element) {
    const QDomNode only = element.firstChild();
    // CDATA is a node type of its own, so an element holding only CDATA, or text split by a
    // comment, does not count.
    return !only.isNull() && only.nextSibling().isNull() && only.nodeType() == QDomNode::TextNode;
}

QString XmlDocument::Text(const QDomNode& node) {
    if (node.isNull())
        return QString();
    // An element's text joins all text beneath it, nested elements included; other nodes give
    // their own value.
    if (node.isElement())
        return node.toElement().text();
    return node.nodeValue();
}

bool XmlDocument::HasAttribute(const QDomNode& node, const QString& name) {
    return node.isElement() && node.toElement().hasAttribute(name);
}

QString XmlDocument::Attribute(const QDomNode& node, const QString& name) {
    return node.isElement() ? node.toElement().attribute(name) : QString();
}

QString XmlDocument::Describe(const QDomNode& node) {
    if (node.isNull())
        return QStringLiteral("(missing element)");
    QStringList names;
    // Walks from the node up to, but not including, the document node, putting each name in front
    // so the root comes first.
    for (QDomNode step = node; !step.isNull() && !step.isDocument(); step = step.parentNode()) {
        QString name = step.nodeName();
        // Lists count every child node, so a position among all of them finds the entry.
        const QDomNode parent = step.parentNode();
        // The root element, whose parent is the document, never gets an index.
        if (!parent.isNull() && !parent.isDocument() && HasSiblingOfSameName(step)) {
            // Position is 1-based and counts every earlier sibling of any kind: a Register after a
            // comment and another Register becomes Register[3].
            int position = 1;
            for (QDomNode before = step.previousSibling(); !before.isNull();
                 before = before.previousSibling())
                ++position;
            name += QStringLiteral("[%1]").arg(position);
        }
        names.prepend(name);
    }
    QString path = names.join(QLatin1Char('/'));
    // A node that reports no positive line number gives the bare path.
    if (node.lineNumber() > 0)
        return QStringLiteral("line %1: %2").arg(QString::number(node.lineNumber()), path);
    return path;
}
