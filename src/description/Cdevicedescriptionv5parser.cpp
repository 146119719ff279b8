#include "description/Cdevicedescriptionv5parser.h"

#include "description/DescriptionError.h"
#include "description/XmlDocument.h"

namespace Cdevicedescriptionv5parser {

Device ReadDevice(const QDomElement& root) {
    throw DescriptionError(XmlDocument::Describe(root) +
                           QStringLiteral(": description format version 5 is not supported yet"));
}

void ResetRegisterPool() {}

} // namespace Cdevicedescriptionv5parser
