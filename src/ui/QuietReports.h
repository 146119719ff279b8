#pragma once

#include "foundation/Cconfigurationcontroller.h"

// No message box and no log line while the monitoring reads run; the switches are put back as
// the step that was running had them, also when a tick ends with an error.
class QuietReports {
public:
    QuietReports()
        : messages(Cconfigurationcontroller::GetMessagesEnabled()),
          log(Cconfigurationcontroller::GetLogEnabled()) {
        Cconfigurationcontroller::SetMessagesEnabled(false);
        Cconfigurationcontroller::SetLogEnabled(false);
    }
    ~QuietReports() {
        Cconfigurationcontroller::SetMessagesEnabled(messages);
        Cconfigurationcontroller::SetLogEnabled(log);
    }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

private:
    bool messages;
    bool log;
};
