#pragma once

#include <QApplication>

// An error escaping an event handler must not cross the Qt event loop: it is shown in a
// message box and the program goes on.
class BrevloApplication : public QApplication {
    Q_OBJECT
public:
    BrevloApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
