#include "ui/BrevloApplication.h"
#include "ui/Fmain.h"
#include "ui/UserPrompts.h"

#include <exception>

int main(int argc, char** argv) {
    BrevloApplication application(argc, argv);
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
