// The window's form alone: its controls with their texts and geometry, as the form builder makes
// them, and none of the window's own code (font, icon, colours, panel cache, command). Measured
// against the minimal Qt window, it shows what the controls themselves cost at start-up.
#include "ui_Unitzandril32.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    Ui::TFZANDRIL form;
    form.setupUi(&window);
    window.showMaximized();
    return application.exec();
}
