#include "foundation/Clogcontroller.h"

#include "foundation/Cconfigurationcontroller.h"

#include <QLocale>

namespace {

LogSink* installedSink = nullptr;

constexpr int SeparatorLength = 46;

bool LogVisible() {
    return installedSink && installedSink->VisiblePage() != LogPage::None;
}

void AddToVisibleLog(const QString& entry) {
    if (!LogVisible())
        return;
    installedSink->AppendToLog(entry);
    // Each line shows at once during a long read or write.
    installedSink->ProcessPendingEvents();
}

} // namespace

namespace Clogcontroller {

void SetSink(LogSink* sink) {
    installedSink = sink;
}

LogSink* Sink() {
    return installedSink;
}

QString EntryText(const QDateTime& when, const QString& text) {
    const QLocale locale = QLocale::system();
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::LongFormat) + QStringLiteral(" - ") + text +
           QLatin1Char('\n');
}

void Log(const QString& text) {
    // The time is only formatted for a log that someone sees: it costs a look at the time zone
    // each time, which a fast watch would pay two dozen times a tick.
    if (!Cconfigurationcontroller::GetLogEnabled() || !LogVisible())
        return;
    AddToVisibleLog(EntryText(QDateTime::currentDateTime(), text));
}

void LogSeparator() {
    if (!Cconfigurationcontroller::GetLogEnabled())
        return;
    AddToVisibleLog(QLatin1Char('\n') + QString(SeparatorLength, QLatin1Char('-')) +
                    QLatin1Char('\n'));
}

void Report(LogPage page, const QString& text) {
    const bool showMessage =
        page == LogPage::Batch || Cconfigurationcontroller::GetMessagesEnabled();
    if (showMessage && installedSink)
        installedSink->ShowMessage(text);
    Log(text);
}

} // namespace Clogcontroller
