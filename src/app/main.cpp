#include "ui/BrevloApplication.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    BrevloApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brevlo"));
    window.setCentralWidget(new QLabel(QStringLiteral("Brevlo")));
    window.resize(800, 600);
    window.show();
    return application.exec();
}
