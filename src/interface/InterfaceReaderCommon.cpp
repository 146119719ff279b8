/*
 * Shared readers for the sections of an interface description, built on lenient helpers. PlainText
 * yields text only when an element holds a single text node, and ChildInteger parses that text.
 * Anything absent or unreadable becomes an empty string, no value or an empty list. ReadCategories
 * walks Categories, then each category, its Screens, each screen and its Registers.
 * ReadIdentification and ReadOrder read their own sections of the same root.
 */
#include "interface/InterfaceReaderCommon.h"

#include "description/DescriptionReaderCommon.h"
#include "description/XmlDocument.h"

namespace InterfaceReaderCommon {

namespace {
// Every child element in document order, whatever its name. Comments and stray text in a
// container are not entries: counting them would invent registers with empty identifiers.
std::vector<QDomElement> ChildElements(const QDomNode& container) {
    std::vector<QDomElement> elements;
    for (QDomElement element = container.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement())
        elements.push_back(element);
    return elements;
}

// A missing child gives an empty text for that field, not a failure.
CategoryInformation ReadCategoryInformation(const QDomNode& element) {
    return CategoryInformation(ChildText(element, QStringLiteral("UniqueIdentifier")),
                               ChildText(element, QStringLiteral("ExpandedName")),
                               ChildText(element, QStringLiteral("Description")));
}

ScreenInformation ReadScreenInformation(const QDomNode& element) {
    return ScreenInformation(ChildText(element, QStringLiteral("UniqueIdentifier")),
                             ChildText(element, QStringLiteral("ExpandedName")),
                             ChildText(element, QStringLiteral("Description")));
}

InterfaceScreen ReadScreen(const QDomElement& element) {
    return InterfaceScreen(
        ReadScreenInformation(XmlDocument::Child(element, QStringLiteral("ScreenInformation"))),
        ReadRegisterList(element, QStringLiteral("Registers")));
}

Category ReadCategory(const QDomElement& element) {
    std::vector<InterfaceScreen> screens;
    // Every child element of Screens is read as a screen, whatever its tag name.
    for (const QDomElement& screen :
         ChildElements(XmlDocument::Child(element, QStringLiteral("Screens"))))
        screens.push_back(ReadScreen(screen));
    return Category(
        ReadCategoryInformation(XmlDocument::Child(element, QStringLiteral("CategoryInformation"))),
        screens);
}

// All four numbers or none: a description whose key is partly unreadable must not pair with
// some other model by accident.
DeviceIdentification ReadDeviceIdentification(const QDomNode& element) {
    const std::optional<qint32> identifier =
        ChildInteger(element, QStringLiteral("DeviceIdentifier"));
    const std::optional<qint32> version = ChildInteger(element, QStringLiteral("DeviceVersion"));
    const std::optional<qint32> hardware =
        ChildInteger(element, QStringLiteral("DeviceHardwareVersion"));
    const std::optional<qint32> firmware =
        ChildInteger(element, QStringLiteral("DeviceFirmwareVersion"));
    if (!identifier || !version || !hardware || !firmware)
        return DeviceIdentification();
    // The casts narrow each value to 16 bits, e.g. 65537 becomes 1 and -1 becomes 65535, which can
    // change which device description the key pairs with.
    return DeviceIdentification(static_cast<quint16>(*identifier), static_cast<quint16>(*version),
                                static_cast<quint16>(*hardware), static_cast<quint16>(*firmware));
}
} // namespace

QString PlainText(const QDomNode& element) {
    return XmlDocument::HoldsOneTextNode(element) ? XmlDocument::Text(element) : QString();
}

QString ChildText(const QDomNode& parent, const QString& name) {
    return PlainText(XmlDocument::Child(parent, name));
}

std::optional<qint32> ChildInteger(const QDomNode& parent, const QString& name) {
    // No value is returned for text that does not parse. Each caller picks its own fallback: 0 for
    // Version, NoRefreshInterval for the refresh interval, an empty identification for the device
    // key.
    return DescriptionReaderCommon::ParseInteger(ChildText(parent, name));
}

RegisterIdentifications ReadRegisterList(const QDomNode& parent, const QString& name) {
    RegisterIdentifications registers;
    // Each child element becomes one register identifier read through PlainText, so an entry that
    // is not a single text node gives an empty identifier rather than being dropped.
    for (const QDomElement& entry : ChildElements(XmlDocument::Child(parent, name)))
        registers.push_back(RegisterIdentification(PlainText(entry)));
    return registers;
}

InterfaceIdentification ReadIdentification(const QDomElement& root) {
    const QDomElement identification = XmlDocument::Child(root, QStringLiteral("Identification"));
    // A missing or unreadable Version gives revision 0.
    return InterfaceIdentification(
        ChildInteger(identification, QStringLiteral("Version")).value_or(0),
        ReadDeviceIdentification(
            XmlDocument::Child(identification, QStringLiteral("DeviceIdentification"))));
}

std::vector<Category> ReadCategories(const QDomElement& root) {
    std::vector<Category> categories;
    for (const QDomElement& category :
         ChildElements(XmlDocument::Child(root, QStringLiteral("Categories"))))
        categories.push_back(ReadCategory(category));
    return categories;
}

std::vector<CategoryOrder> ReadOrder(const QDomElement& root) {
    std::vector<CategoryOrder> order;
    for (const QDomElement& entry :
         ChildElements(XmlDocument::Child(root, QStringLiteral("Order"))))
        order.emplace_back(PlainText(entry));
    return order;
}

} // namespace InterfaceReaderCommon
