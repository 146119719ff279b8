#pragma once

#include "CatalogueCheck.h"

#include "description/Device.h"

#include <QString>
#include <vector>

// What loads but is almost surely a mistake in the registers of one description: an address
// outside 0 to 65535 (kept as its low 16 bits, so 65536 becomes 0 and -5 becomes 65531), two
// registers at one address or with one identifier, and a virtual register whose parts overlap.
namespace RegisterLayoutCheck {

// path is the description file the device was read from; file its name for the warnings.
void Check(const Device& device, const QString& path, const QString& file,
           std::vector<CatalogueCheck::Warning>& warnings);

} // namespace RegisterLayoutCheck
