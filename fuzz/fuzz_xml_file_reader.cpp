// The reader every XML file of the program goes through. Whatever it accepts lies within its
// limits: no element nested deeper or carrying more attributes than allowed, no entity
// reference left in the document. Hostile shapes (entities used many times, deep nesting, very
// many attributes) must be refused quickly, which the fuzzer's time limit checks.
#include "FuzzSupport.h"
#include "foundation/XmlFileReader.h"

#include <QDomNamedNodeMap>

namespace {

void CheckWithinLimits(const QDomNode& node, int depth) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isEntityReference())
            std::abort();
        if (!child.isElement())
            continue;
        if (depth + 1 > XmlFileReader::MaximumDepth ||
            child.attributes().count() > XmlFileReader::MaximumAttributes)
            std::abort();
        CheckWithinLimits(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QDomDocument document;
    const XmlFileReader::Result outcome =
        XmlFileReader::Parse(FuzzSupport::Bytes(data, size), document);
    if (outcome.ok != outcome.error.isEmpty())
        std::abort();
    if (outcome.ok)
        CheckWithinLimits(document, 0);
    return 0;
}
