#include "description/Cdevicedescriptionv5parser.h"

#include "description/Cdevicedescriptionv6parser.h"
#include "description/RegisterPool.h"

namespace Cdevicedescriptionv5parser {

namespace {
// Version 5 files resolve base registers only among registers read from version 5 files.
RegisterPool pool;
} // namespace

Device ReadDevice(const QDomElement& root) {
    // Version 5 is version 6 without before-write rules: a BeforeWriteRules element is not
    // read, and none is taken from a base register either.
    Cdevicedescriptionv6parser::FormatOptions options;
    options.readBeforeWriteRules = false;
    return Cdevicedescriptionv6parser::ReadDevice(root, pool, options);
}

void ResetRegisterPool() {
    pool.Clear();
}

} // namespace Cdevicedescriptionv5parser
