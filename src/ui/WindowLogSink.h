#pragma once

#include "foundation/LogSink.h"

class TFormMain;

// Routes the log to the log view of the page the main window shows.
class WindowLogSink : public LogSink {
public:
    explicit WindowLogSink(TFormMain& window);

    [[nodiscard]] LogPage VisiblePage() const override;
    void AppendToLog(const QString& entry) override;
    void ProcessPendingEvents() override;
    void ShowMessage(const QString& text) override;

private:
    TFormMain& window;
};
