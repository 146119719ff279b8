#pragma once

#include "interface/Category.h"
#include "interface/CategoryOrder.h"
#include "interface/InterfaceIdentification.h"
#include "interface/MonitoringScreen.h"

#include <QDomElement>
#include <optional>
#include <vector>

// What the two interface description readers share: both read Identification, Categories and
// Order alike. Nothing here raises: a missing element reads as an empty one, and numbers that
// do not convert take their defaults.
namespace InterfaceReaderCommon {

// The element's text when it holds exactly one text node; otherwise (missing, empty, nested
// content) the empty text.
QString PlainText(const QDomNode& element);
// The plain text of the named child.
QString ChildText(const QDomNode& parent, const QString& name);
// The plain text of the named child as an integer; nothing when it does not convert.
std::optional<qint32> ChildInteger(const QDomNode& parent, const QString& name);

// One register identification per child element of the named container, in document order.
RegisterIdentifications ReadRegisterList(const QDomNode& parent, const QString& name);

InterfaceIdentification ReadIdentification(const QDomElement& root);
std::vector<Category> ReadCategories(const QDomElement& root);
std::vector<CategoryOrder> ReadOrder(const QDomElement& root);

} // namespace InterfaceReaderCommon
