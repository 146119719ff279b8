#pragma once

#include "LineScan.h"

#include "foundation/ConnectionSettings.h"

#include <optional>

// What the known descriptions give a line scan, and what a device found gives back to the
// connection settings.
namespace ScanCatalogue {

// A read of the identifier register of the first description that names a physical one, with
// that description's read command; register 0 with code 3 when none does.
LineScan::Probe IdentifierProbe();

// The turnaround a scan allows for beyond its own: the timeout of the command line when given,
// otherwise TIMEOUT when the user changed it from the program's default (which says nothing
// about the line). 0 for none.
int UserTimeoutMs(const ConnectionSettings& settings, std::optional<int> commandLineTimeout);

// The settings with the rate, parity, stop bits and address of the device found; 8 data bits.
ConnectionSettings SettingsOf(const LineScan::Find& found, ConnectionSettings settings);

} // namespace ScanCatalogue
