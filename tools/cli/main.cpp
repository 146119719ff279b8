#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::fprintf(stderr, "usage: brevlo-cli COMMAND ...\n");
    return 2;
}
