#pragma once

#include <QString>

// Who works the program, for the records a commissioning leaves (audit trail, reports).
namespace Operator {

// OPERATOR= in [INTERFACE] of default.ini when it is set (a shared login at a workbench still
// names the person); otherwise the login name of the process's user; empty when neither is
// known. Read from the file at each call, so an edit shows without a restart.
QString Name();

} // namespace Operator
