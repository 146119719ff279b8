#include "foundation/Clogcontroller.h"

#include "foundation/Cconfigurationcontroller.h"

#include <QLocale>

namespace {

LogSink* installedSink = nullptr;

constexpr int SeparatorLength = 46;

void AddToVisibleLog(const QString& entry) {
    if (!installedSink || installedSink->VisiblePage() == LogPage::None)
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
    if (!Cconfigurationcontroller::GetLogEnabled())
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
