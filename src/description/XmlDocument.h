#pragma once

#include <QDomDocument>
#include <QString>
#include <vector>

// A loaded XML file and the few DOM operations the description readers use. Comment nodes
// are kept (list containers count them); white-space-only text is dropped by the parser.
class XmlDocument {
public:
    // Raises DescriptionError naming the file, line and column when the file cannot be
    // opened or is not well-formed, and naming the file when it breaks one of the limits of
    // XmlFileReader (size, depth, entities). A document type declaration is accepted.
    static XmlDocument Load(const QString& filePath);

    [[nodiscard]] QDomElement Root() const { return document.documentElement(); }
    [[nodiscard]] const QString& FilePath() const { return filePath; }

    // The first child element with exactly this name; a null element when there is none.
    static QDomElement Child(const QDomNode& parent, const QString& name);
    // Every child node in document order: elements, text, CDATA and comments alike.
    static std::vector<QDomNode> ChildNodes(const QDomNode& parent);
    static QDomNode FirstChildNode(const QDomNode& parent) { return parent.firstChild(); }
    static bool HasChildNodes(const QDomNode& parent) { return parent.hasChildNodes(); }
    static bool HoldsOneTextNode(const QDomNode& element);
    // An element's text (all text within it); a text, CDATA or comment node's own content;
    // empty for a null node.
    static QString Text(const QDomNode& node);
    static bool HasAttribute(const QDomNode& node, const QString& name);
    static QString Attribute(const QDomNode& node, const QString& name);
    // "line 12: Device/Registers/PhysicalRegisters/Register" for error texts.
    static QString Describe(const QDomNode& node);

private:
    XmlDocument(const QDomDocument& document, QString filePath)
        : document(document), filePath(std::move(filePath)) {}

    QDomDocument document;
    QString filePath;
};
