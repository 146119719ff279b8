#include "ui/BrevloApplication.h"
#include "ui/Fmain.h"
#include "ui/UserPrompts.h"

#include <csignal>
#include <exception>

int main(int argc, char** argv) {
    BrevloApplication application(argc, argv);
    // A file-size limit makes a write fail (and the file stay as it was) instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        TFormMain window;
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        UserPrompts::ShowError(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        UserPrompts::ShowError(nullptr, QString());
    }
    return 1;
}
