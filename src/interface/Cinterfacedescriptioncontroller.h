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

// The steps of a load, in order.
// The *.isx files of a folder (regular files only), in file name order; none when it is missing.
QStringList ListInterfaceFiles(const QString& folder);
// The files whose document element is exactly "Interface".
QStringList SelectInterfaceFiles(const QStringList& paths);
// Reads one file with the reader its root "version" selects: 1 the version 1 reader, any
// other number the version 2 reader.
InterfaceStructure ReadInterfaceFile(const QString& path);

} // namespace Cinterfacedescriptioncontroller
