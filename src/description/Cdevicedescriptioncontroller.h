#pragma once

#include "description/Device.h"

#include <QStringList>
#include <vector>

// Loads every device description file (*.dsx) of the descriptors folder. The first fault in
// any file ends the whole load with a DescriptionError naming the file and the fault; no
// Device is delivered then.
namespace Cdevicedescriptioncontroller {

// The folder "descriptors" beside the executable.
std::vector<Device> LoadDeviceDescriptions();
std::vector<Device> LoadDeviceDescriptions(const QString& folder);

// The steps of a load, in order.
// Every *.dsx file (not folders) of the folder, in name order; none when it is missing.
QStringList ListDescriptionFiles(const QString& folder);
// The files whose document element is exactly "Device".
QStringList SelectDescriptionFiles(const QStringList& paths);
// Reads one file with the reader its root "version" selects.
Device ReadDescriptionFile(const QString& path);

// Empties the register pools that base-register references are resolved in.
void ResetForTests();

} // namespace Cdevicedescriptioncontroller
