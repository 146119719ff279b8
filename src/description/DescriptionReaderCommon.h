#pragma once

#include <QDomNode>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The value syntax shared by every description reader, and the error texts that point an
// author at the offending element. Every Read... function raises DescriptionError.
namespace DescriptionReaderCommon {

// Decimal with optional sign and surrounding blanks, or hexadecimal after "0x" or "$"
// (up to 32 bits, taken as two's complement). Nothing when the text is not a number or
// does not fit 32 bits.
std::optional<std::int32_t> ParseInteger(const QString& text);
// "true"/"false" in any letter case, or an integer (0 is false).
std::optional<bool> ParseBoolean(const QString& text);

[[noreturn]] void Fail(const QDomNode& where, const QString& problem);
// For a child that is missing: names the parent and the child's name.
[[noreturn]] void FailChild(const QDomNode& parent, const QString& name, const QString& problem);

// The element at the end of a path of child names; null when any step is missing.
QDomElement ChildPath(const QDomNode& start, const QStringList& names);
// For an element missing somewhere along a path: names the deepest element that exists and
// the rest of the path.
[[noreturn]] void FailMissing(const QDomNode& start, const QStringList& names,
                              const QString& problem);
std::int32_t ReadIntegerAt(const QDomNode& start, const QStringList& names);

// Text of the named child; empty when the child is missing.
QString ReadText(const QDomNode& parent, const QString& name);
// The node's own text, which must not be empty.
QString ReadRequiredText(const QDomNode& node, const QDomNode& parent, const QString& name);
QString ReadRequiredText(const QDomNode& parent, const QString& name);
QString ReadRequiredEntryText(const QDomNode& entry);
std::int32_t ReadInteger(const QDomNode& parent, const QString& name);
std::int32_t ReadEntryInteger(const QDomNode& entry);
bool ReadBoolean(const QDomNode& parent, const QString& name);
std::int32_t ReadIntegerAttribute(const QDomNode& element, const QString& name);

// The entries of a list container: every child node, whatever its kind; none when missing.
std::vector<QDomNode> ListEntries(const QDomNode& parent, const QString& name);

} // namespace DescriptionReaderCommon
