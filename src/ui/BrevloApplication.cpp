#include "ui/BrevloApplication.h"

#include "ui/ProgramIdentity.h"
#include "ui/UserPrompts.h"

#include <exception>

BrevloApplication::BrevloApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ProgramIdentity::Title());
    setApplicationVersion(ProgramIdentity::Version());
}

bool BrevloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        UserPrompts::ShowError(activeWindow(), QString::fromUtf8(error.what()));
    } catch (...) {
        // An error of another kind has no text to show.
        UserPrompts::ShowError(activeWindow(), QString());
    }
    return false;
}
