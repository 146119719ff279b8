#pragma once

#include <QString>

// The program's own title, version and the maker's address, shown by the start page, the
// about dialog and the window captions.
namespace ProgramIdentity {
QString Title();
QString Version();
QString MakerAddress();
} // namespace ProgramIdentity
