#include "ui/BrevloApplication.h"

#include "ui/ErrorReport.h"
#include "ui/ProgramIdentity.h"

BrevloApplication::BrevloApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ProgramIdentity::Title());
    setApplicationVersion(ProgramIdentity::Version());
}

bool BrevloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A standard error shows its text; an error of another kind has none to show.
        ErrorReport::ShowCurrent(activeWindow());
    }
    return false;
}
