#pragma once

#include <QString>

// The program's own title, version and the address of its guide, shown by the start page, the
// about dialog and the window captions.
namespace ProgramIdentity {
QString Title();
QString Version();
// A file URL of the README beside the executable.
QString GuideAddress();
} // namespace ProgramIdentity
