#pragma once

#include <QString>

// Found out before the first device is touched: whether a report, record, audit file or
// certificate folder can take what a run will write, so that devices are never configured and
// only then their record refused. Each check tries what the later write does (an open for
// appending, a file made in the folder), so it holds for root as well, for whom a folder's
// permission bits are no obstacle while a read-only file system is.
namespace WriteCheck {

// Whether lines can be appended to the file at path: an existing regular file opened for
// appending, or a new file in an existing folder that takes one. The file is neither created
// nor changed. False with the reason in *reason ("not a regular file", "the folder /x does not
// exist", or the system's reason such as "Permission denied").
bool CanAppend(const QString& path, QString* reason = nullptr);

// Whether files can be made in folder: it exists, is a folder, and a file made in it (and
// removed at once) can be created. False with the reason in *reason.
bool CanWriteInto(const QString& folder, QString* reason = nullptr);

} // namespace WriteCheck
