#include "window/Unitzandril32.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TFZANDRIL window;
    window.showMaximized();
    application.exec();
    return 0;
}
