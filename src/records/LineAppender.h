#pragma once

#include <QByteArray>
#include <QString>

// The one way files that only grow are written: the batch record, and whatever else keeps a
// trail of lines (reports, an audit trail). A block of whole lines goes to the end of the file
// in one write() of a descriptor opened with O_APPEND, then to the disk, so that two writers
// never interleave lines and a crash leaves at most the last block missing, never half a line.
namespace LineAppender {

struct [[nodiscard]] Result {
    bool ok = false;
    // Why the lines are not in the file, with the system's own reason ("cannot be written: No
    // space left on device"); empty when ok.
    QString error;
};

// Appends lines (whole lines; a missing last line feed is added) to the file at path, created
// when missing. header goes before them when the file is new or empty, in the same write. A
// file whose last line was left without its line feed (by another program, or a crash) gets one
// first, so the block never glues onto it. Every step is checked: when the block cannot be
// written whole or synced, the file is cut back to the size it had before, so it never ends in
// part of a row that the next append would continue. Only a regular file is appended to.
Result Append(const QString& path, const QByteArray& lines, const QByteArray& header = {});

} // namespace LineAppender
