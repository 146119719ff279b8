#pragma once

#include "foundation/LogSink.h"

#include <QDateTime>
#include <QString>

// The operator's running record of what the tool does with a device. It lives only in the log
// view of the configuration or batch page; lines written while another page is shown are lost.
namespace Clogcontroller {

// The user interface that shows the log; nullptr (the start value) drops every line.
// The sink is not owned.
void SetSink(LogSink* sink);
LogSink* Sink();

// One entry: the local date and time, " - ", the text and a line feed. Does nothing while the
// log is switched off (Cconfigurationcontroller::SetLogEnabled).
void Log(const QString& text);
// A line of 46 hyphens between line feeds, without a time stamp, to set operations apart.
void LogSeparator();

// The report step of a page: a message box (on the configuration page only while messages are
// enabled; on the batch page always), then the text as a log entry.
void Report(LogPage page, const QString& text);

// The entry that Log adds for text at the given moment (local time, regional format).
QString EntryText(const QDateTime& when, const QString& text);

} // namespace Clogcontroller
