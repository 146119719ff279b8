#include "description/Cdevicedescriptionv1parser.h"

#include "description/DescriptionError.h"
#include "description/XmlDocument.h"

namespace Cdevicedescriptionv1parser {

Device ReadDevice(const QDomElement& root) {
    throw DescriptionError(XmlDocument::Describe(root) +
                           QStringLiteral(": description format version 1 is not supported yet"));
}

} // namespace Cdevicedescriptionv1parser
