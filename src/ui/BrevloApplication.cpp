#include "ui/BrevloApplication.h"

#include <QMessageBox>
#include <exception>

BrevloApplication::BrevloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BrevloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Brevlo"), QString::fromUtf8(error.what()));
    }
    return false;
}
