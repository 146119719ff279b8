#pragma once

#include <QString>
#include <vector>

// Other processes that have a device node open, found through /proc/*/fd as fuser finds
// them. flock is advisory and TIOCEXCL only guards a port that was opened first, so a program
// that opened the port before us (and shares the line with us unnoticed) shows up only here.
namespace PortHolders {

struct Holder {
    long pid = 0;
    QString program; // the process's command name
};

// The processes other than this one that hold the device at path open. On a pseudo-terminal
// the process that holds its master side is the far end of the line (a simulated device), not
// a rival, and is left out. Processes whose descriptors cannot be read are not seen.
std::vector<Holder> Find(const QString& path);

// "mbpoll (process 1234)", several joined by ", ".
QString Describe(const std::vector<Holder>& holders);

} // namespace PortHolders
