#pragma once

#include "interface/InterfaceStructure.h"

#include <QStringList>
#include <vector>

// Loads the interface descriptions (*.isx) of the descriptors folder beside the executable
// (or of a given folder).
namespace Cinterfacedescriptioncontroller {

// One structure per interface description file, in file name order. Files whose root element
// is not "Interface" are skipped. Raises DescriptionError for a file that is not well-formed
// XML or whose "version" attribute is missing or not an integer; nothing is returned then.
std::vector<InterfaceStructure> LoadInterfaceDescriptions();
std::vector<InterfaceStructure> LoadInterfaceDescriptions(const QString& folder);

// The *.isx files of a folder that are not directories, in file name order.
QStringList ListInterfaceFiles(const QString& folder);

} // namespace Cinterfacedescriptioncontroller
